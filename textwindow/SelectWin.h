#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/CData.h"
#include "common/ScriptRecord.h"

// The rows of a choice: one text and one value per row, filled by the script
// between an opening and a set-up command. This window draws its rows inside
// the message window; the pop-up and the list windows derive from it.
class CSelectWin : public CData {
public:
    // Rows and bytes one choice may hold; further rows and text are dropped.
    static constexpr size_t kMaxRows = 64;
    static constexpr size_t kMaxTextBytes = 4096;
    // Saved positions and sizes beyond this lie far off any screen; a saved
    // block's values are held to it so that their sums cannot overflow.
    static constexpr int32_t kMaxCoordinate = 1 << 16;

    CSelectWin() = default;

    void SaveState() override;
    void LoadState() override;
    // Texts, values and every int from PendingValue to RowHeight.
    virtual void CopyFrom(const CSelectWin& other);

    void Reset();
    // Takes one message line as a choice text: a new row when NewChoice is
    // 1, else one more line of the last row. 0 for a line that is no message.
    int AddChoiceText(const ScriptRecord& line);

    int32_t RowCount() const { return int32_t(Texts.size()); }
    // The value of the row; 0 outside the rows.
    int32_t ValueOf(int32_t row) const;

    std::vector<std::string> Texts;
    std::vector<int32_t> Values;
    int32_t PendingValue = 0;
    int32_t AnswerVariable = -1;
    int32_t Ready = 0;
    int32_t Highlight = -1;
    int32_t Redraw = 1;
    int32_t NewChoice = 0;
    int32_t AnswerMode = 0;  // 1 store in the answer variable, 2 restart at the line
    int32_t SizeValue = 0;
    int32_t CancelValue = -1;
    int32_t Continued = 0;
    int32_t RowHeight = 0;

protected:
    void WriteRows();
    void ReadRows();
    void CopyRowsFrom(const CSelectWin& other);
};
