#include "textwindow/SelectWin.h"

#include "textwindow/MessageCodes.h"

void CSelectWin::Reset() {
    Texts.clear();
    Values.clear();
    PendingValue = 0;
    Ready = 0;
    Highlight = -1;
    Redraw = 1;
    NewChoice = 0;
    CancelValue = -1;
    Continued = 0;
    RowHeight = 0;
}

int32_t CSelectWin::ValueOf(int32_t row) const {
    return row >= 0 && size_t(row) < Values.size() ? Values[size_t(row)] : 0;
}

int CSelectWin::AddChoiceText(const ScriptRecord& line) {
    if (line.text[0] != 'S') return 0;
    const MessageText message = MessageText::Of(line);
    std::string text;
    // Each pair as a C string: a zero byte ends it.
    for (int32_t p = 0; p + 1 < message.n; p += 2) {
        const char first = char(message.At(p)), second = char(message.At(p + 1));
        if (first == 0) continue;
        text += first;
        if (second != 0) text += second;
    }
    text += char(kChoiceLineEnd);
    if (NewChoice == 1) {
        NewChoice = 0;
        if (Texts.size() >= kMaxRows) return 1;
        Texts.push_back(std::move(text));
        Values.push_back(PendingValue);
        return 1;
    }
    // Outside the format: a text before any value command has no row to join.
    if (Texts.empty()) return 1;
    std::string& last = Texts.back();
    if (last.size() + text.size() <= kMaxTextBytes) last += text;
    Continued = 1;
    return 1;
}

void CSelectWin::CopyRowsFrom(const CSelectWin& other) {
    Texts = other.Texts;
    Values = other.Values;
    PendingValue = other.PendingValue;
    AnswerVariable = other.AnswerVariable;
    Ready = other.Ready;
    Highlight = other.Highlight;
    Redraw = other.Redraw;
    NewChoice = other.NewChoice;
    AnswerMode = other.AnswerMode;
    SizeValue = other.SizeValue;
    CancelValue = other.CancelValue;
    Continued = other.Continued;
    RowHeight = other.RowHeight;
}

void CSelectWin::CopyFrom(const CSelectWin& other) { CopyRowsFrom(other); }

void CSelectWin::WriteRows() {
    WriteInt(int32_t(Texts.size()));
    for (const std::string& text : Texts) WriteText(text);
    WriteIntList(Values);
    WriteInt(Ready);
    WriteInt(AnswerMode);
    WriteInt(AnswerVariable);
    WriteInt(SizeValue);
    WriteInt(CancelValue);
    WriteInt(Continued);
}

void CSelectWin::ReadRows() {
    int32_t n = 0;
    ReadInt(n);
    Texts.clear();
    // Each text needs at least its four length bytes: a count beyond what
    // the block can hold is damaged and ends the list. Texts past the row
    // limit are read and dropped, so that the fields after them line up.
    for (int32_t i = 0; i < n && Buffer().size() - ReadCursor() >= 4; ++i) {
        std::string text;
        ReadText(text);
        if (Texts.size() >= kMaxRows) continue;
        if (text.size() > kMaxTextBytes) text.resize(kMaxTextBytes);
        Texts.push_back(std::move(text));
    }
    ReadIntList(Values);
    ReadInt(Ready);
    ReadInt(AnswerMode);
    ReadInt(AnswerVariable);
    ReadInt(SizeValue);
    ReadInt(CancelValue);
    ReadInt(Continued);
    Redraw = 1;
}

void CSelectWin::SaveState() {
    BeginWrite();
    WriteRows();
}

void CSelectWin::LoadState() {
    BeginRead();
    ReadRows();
}
