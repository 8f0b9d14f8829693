// The dialog templates carry the ids, kinds and texts the engine's dialog
// classes address, and are laid out so that they can be shown.
#include <gmock/gmock.h>

#include <set>

#include "resources/Resources.h"

using namespace platform;
using resources::DialogTemplateById;

namespace {

// One control that a template must hold. For a control with an id, an empty text must match as
// empty, while nullptr leaves the text unchecked. A row with id -1 needs a text, since that is its
// only key.
struct Expected {
    int32_t dialog;
    int32_t id;  // -1: a label or group, found by its text
    ControlKind kind;
    const char* text;
};

// The table is read both ways: each row must be found, and the ids listed for a dialog must be all
// the ids it has. A control with an id added to one of these templates therefore needs a row here.
const Expected kControls[] = {
    {154, 1006, ControlKind::ListView, ""},
    {154, 1080, ControlKind::TabControl, ""},
    {154, IDCANCEL, ControlKind::PushButton, "閉じる"},
    {158, IDOK, ControlKind::PushButton, "OK"},
    {158, IDCANCEL, ControlKind::PushButton, nullptr},
    {158, 1022, ControlKind::TabControl, ""},
    {159, -1, ControlKind::Label, "テキスト表示速度"},
    {159, 1009, ControlKind::Slider, ""},
    {159, -1, ControlKind::Label, "最大"},
    {159, -1, ControlKind::Label, "最小"},
    {159, 1013, ControlKind::CheckBox, "オートモード"},
    {159, 1010, ControlKind::Slider, ""},
    {159, 1039, ControlKind::ReadOnlyEdit, ""},
    {159, 1040, ControlKind::ReadOnlyEdit, ""},
    {155, -1, ControlKind::GroupBox, "音量設定"},
    {155, 1009, ControlKind::Slider, ""},
    {155, 1010, ControlKind::Slider, ""},
    {155, 1011, ControlKind::Slider, ""},
    {155, -1, ControlKind::Label, "大"},
    {155, -1, ControlKind::Label, "小"},
    {155, 1013, ControlKind::CheckBox, "ＢＧＭ"},
    {155, 1014, ControlKind::CheckBox, "効果音"},
    {155, 1015, ControlKind::CheckBox, "音声"},
    {155, 1025, ControlKind::CheckBox, "音声をスキップ"},
    {169, 1009, ControlKind::Slider, ""},
    {169, -1, ControlKind::Label, "透明"},
    {169, -1, ControlKind::Label, "標準"},
    {169, 1039, ControlKind::ReadOnlyEdit, ""},
    {169, 1027, ControlKind::DropDownList, ""},
    {169, -1, ControlKind::Label, "リフレッシュレート :"},
    {169, 1082, ControlKind::RadioButton, "ハードウェアで拡大"},
    {169, 1083, ControlKind::RadioButton, "ソフトウェアで拡大"},
    {169, -1, ControlKind::Label, "1:フルスクリーン"},
    {169, -1, ControlKind::Label, "2:メッセージウインドウ透過率"},
    {131, 1002, ControlKind::ListView, ""},
};

// Returns the first match, or nullptr. With an id, the kind and text of e play no part, so callers
// may pass "" for them; with -1 the control must have id -1 and the same text. The pointer leads
// into t.controls, so the template must outlive it.
const DialogControl* Find(const DialogTemplate& t, const Expected& e) {
    for (const DialogControl& c : t.controls)
        if (e.id != -1 ? c.id == e.id : c.id == -1 && c.text == e.text) return &c;
    return nullptr;
}

TEST(DialogTemplates, CaptionsAndFont) {
    const std::pair<int32_t, const char*> captions[] = {
        {154, "セーブ"}, {158, "設定"}, {131, "ﾀﾞｲｱﾛｸﾞ"}, {166, "ｼｮｰﾄｶｯﾄｷｰのﾍﾙﾌﾟ"},
    };
    for (auto [id, caption] : captions) {
        SCOPED_TRACE(id);
        // An unknown id gives a template with id 0, so this comparison also shows that the
        // template was found.
        EXPECT_EQ(DialogTemplateById(id).id, id);
        EXPECT_EQ(DialogTemplateById(id).caption, caption);
    }
    // Shift-JIS bytes, as every engine text: セーブ and ＭＳ Ｐゴシック.
    EXPECT_EQ(DialogTemplateById(154).caption, "\x83\x5A\x81\x5B\x83\x75");
    // Comparing with plain literals would pass in whatever encoding both sides were compiled with;
    // the spelled-out bytes pin the encoding down.
    EXPECT_EQ(DialogTemplateById(154).fontName, "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E");
    EXPECT_TRUE(DialogTemplateById(166).controls.empty());
    EXPECT_TRUE(DialogTemplateById(196).controls.empty());
    EXPECT_EQ(DialogTemplateById(999).id, 0);  // unknown
}

TEST(DialogTemplates, EveryControlTheEngineAddresses) {
    // Filled from the table by the first loop and compared with the templates by the second.
    std::map<int32_t, std::set<int32_t>> ids;
    for (const Expected& e : kControls) {
        SCOPED_TRACE(std::to_string(e.dialog) + " " + std::to_string(e.id) + " " + (e.text ? e.text : ""));
        const DialogControl* c = Find(DialogTemplateById(e.dialog), e);
        // Has to stop the test, because c is dereferenced next.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind, e.kind);
        // A label needs no text check here: Find matched it by its text.
        if (e.text && e.id != -1) {
            EXPECT_EQ(c->text, e.text);
        }
        if (e.id != -1) ids[e.dialog].insert(e.id);
    }
    // No addressed control beyond these.
    for (int32_t dialog : {154, 158, 159, 155, 169, 131}) {
        std::set<int32_t> actual;
        // Labels and groups with id -1 are passed over, so extra ones do not fail the comparison.
        for (const DialogControl& c : DialogTemplateById(dialog).controls)
            if (c.id != -1) actual.insert(c.id);
        EXPECT_EQ(actual, ids[dialog]) << dialog;
    }
    EXPECT_TRUE(Find(DialogTemplateById(154), {154, 1006, ControlKind::ListView, ""})->ownerDrawn);
    EXPECT_TRUE(Find(DialogTemplateById(158), {158, IDOK, ControlKind::PushButton, ""})->defaultButton);
    const DialogTemplate& screen = DialogTemplateById(169);
    // Radio buttons exclude each other only within a group, so the two scaling choices must share
    // one.
    EXPECT_EQ(Find(screen, {169, 1082, ControlKind::RadioButton, ""})->group,
              Find(screen, {169, 1083, ControlKind::RadioButton, ""})->group);
}

// Shared edges count as inside, so a control may reach right up to its dialog's border.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Edges that only touch do not overlap: spans 0 to 40 and 40 to 80 give 40 < 40, which is false.
bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(DialogTemplates, ControlsFitTheirDialogWithoutOverlapping) {
    for (int32_t dialog : {154, 158, 159, 155, 169, 131}) {
        SCOPED_TRACE(dialog);
        const DialogTemplate& t = DialogTemplateById(dialog);
        for (size_t i = 0; i < t.controls.size(); ++i) {
            const DialogControl& c = t.controls[i];
            // Checked apart, since an empty rectangle could pass the fit check below.
            EXPECT_FALSE(c.rect.IsEmpty()) << c.text;
            EXPECT_TRUE(Inside(c.rect, {0, 0, t.width, t.height})) << c.text;
            // A group box encloses other controls, so it must fit the dialog but is left out of
            // the overlap check.
            if (c.kind == ControlKind::GroupBox) continue;
            // Starting at i + 1 compares each pair once and never a control with itself.
            for (size_t j = i + 1; j < t.controls.size(); ++j) {
                if (t.controls[j].kind == ControlKind::GroupBox) continue;
                EXPECT_FALSE(Overlap(c.rect, t.controls[j].rect)) << c.text << " / " << t.controls[j].text;
            }
        }
    }
}

TEST(DialogTemplates, PagesFitTheSheetAndTheSaveListHoldsItsRows) {
    const DialogTemplate& sheet = DialogTemplateById(158);
    const Rect tabs = Find(sheet, {158, 1022, ControlKind::TabControl, ""})->rect;
    for (int32_t page : {159, 155, 169}) {
        const DialogTemplate& p = DialogTemplateById(page);
        // The page's rectangle is taken with its top left corner at (20, 40) and must lie within
        // the tab control's.
        EXPECT_TRUE(Inside({20, 40, 20 + p.width, 40 + p.height}, tabs)) << page;
    }
    // A 140-pixel row takes the thumbnail at x 8 and text from x 176; the
    // list shows whole rows (2-pixel border).
    const Rect list = Find(DialogTemplateById(154), {154, 1006, ControlKind::ListView, ""})->rect;
    EXPECT_GE(list.Width() - 4 - 17, 560);
    // With the border of 4 in all, a height of 284 gives (284 - 4) / 140 = 2 whole rows, the least
    // the next line accepts.
    EXPECT_EQ((list.Height() - 4) % 140, 0);
    EXPECT_GE((list.Height() - 4) / 140, 2);
}

}  // namespace
