// The dialog templates, laid out in client pixels. The settings pages are
// placed by the sheet with their top-left corner at (20, 40) of its client
// area, inside the frame of its tab control.
#include <map>

#include "resources/Resources.h"

namespace resources {

namespace {

using platform::ControlKind;
using platform::DialogControl;
using platform::DialogTemplate;

// The font name is full-width text, so the source must keep its encoding.
constexpr const char* kDialogFont = "ＭＳ Ｐゴシック";
constexpr int32_t kDialogPoints = 9;
// Labels and the group box share this id, so it can stand several times in one template and finds
// no single control.
constexpr int32_t kNoId = -1;

// Takes the edges, not a size: 10, 8, 634, 34 makes a control 624 wide and 26 high. Fields not set
// here keep their defaults, and callers set ownerDrawn, defaultButton or group on the returned
// copy.
DialogControl Control(ControlKind kind, int32_t id, const char* text, int32_t left, int32_t top, int32_t right,
                      int32_t bottom) {
    DialogControl c;
    c.kind = kind;
    c.id = id;
    c.text = text;
    c.rect = {left, top, right, bottom};
    return c;
}

DialogControl Label(const char* text, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return Control(ControlKind::Label, kNoId, text, left, top, right, bottom);
}

// Fills the template by position, so the values must stay in the order of DialogTemplate's fields.
// Every template gets the same font and size here.
DialogTemplate Template(int32_t id, const char* caption, int32_t width, int32_t height,
                        std::vector<DialogControl> controls) {
    return {id, caption, kDialogFont, kDialogPoints, width, height, std::move(controls)};
}

// Save/load: a tab strip over an owner-drawn list three 140-pixel rows high,
// whose client area (without its border and scroll bar) is 603 pixels wide.
DialogTemplate SaveLoad154() {
    // The height is 458 - 34 = 424: three rows of 140 take 420 and leave 4 for the border. The
    // width is 624, of which 21 go to the border and scroll bar. The top edge, 34, is also the
    // bottom of the tab strip, so the two must move together.
    DialogControl list = Control(ControlKind::ListView, 1006, "", 10, 34, 634, 458);
    list.ownerDrawn = true;
    return Template(154, "セーブ", 644, 500,
                    {
                        list,  // first: it has the focus when the dialog opens
                        Control(ControlKind::TabControl, 1080, "", 10, 8, 634, 34),
                        Control(ControlKind::PushButton, platform::IDCANCEL, "閉じる", 544, 466, 634, 492),
                    });
}

// The settings sheet: its tab control frames the 360 x 220 pages.
DialogTemplate Settings158() {
    DialogControl ok = Control(ControlKind::PushButton, platform::IDOK, "OK", 222, 278, 302, 302);
    // Set before the control list is built, because the list takes a copy of ok.
    ok.defaultButton = true;
    return Template(158, "設定", 400, 312,
                    {
                        Control(ControlKind::TabControl, 1022, "", 10, 10, 390, 270),
                        ok,
                        Control(ControlKind::PushButton, platform::IDCANCEL, "キャンセル", 310, 278, 390, 302),
                    });
}

// Placed at (20, 40), a page ends at (380, 260), 10 pixels inside the right and bottom edges of
// the sheet's tab control at (390, 270). Changing the page size means changing that control and
// the buttons below it too.
constexpr int32_t kPageWidth = 360, kPageHeight = 220;

// Ids are unique only within one page. Slider 1009 is the text speed here, the music volume on
// page 155 and the window transparency on page 169, so an id must be looked up together with its
// page.
DialogTemplate TextPage159() {
    return Template(159, "", kPageWidth, kPageHeight,
                    {
                        Label("テキスト表示速度", 10, 8, 240, 24),
                        Label("最小", 10, 34, 42, 50),
                        Control(ControlKind::Slider, 1009, "", 44, 28, 236, 56),
                        Label("最大", 240, 34, 272, 50),
                        Control(ControlKind::ReadOnlyEdit, 1039, "", 280, 30, 350, 52),
                        Control(ControlKind::CheckBox, 1013, "オートモード", 10, 80, 200, 100),
                        Control(ControlKind::Slider, 1010, "", 44, 104, 236, 132),
                        Control(ControlKind::ReadOnlyEdit, 1040, "", 280, 106, 350, 128),
                    });
}

// Each volume row pairs a check box with a slider on the same centre line: 44 to 64 and 40 to 68
// both centre on 54, and the next row is 40 lower. The last check box stands below the group
// frame, which ends at 166.
DialogTemplate SoundPage155() {
    return Template(155, "", kPageWidth, kPageHeight,
                    {
                        Control(ControlKind::GroupBox, kNoId, "音量設定", 6, 4, 354, 166),
                        Label("小", 112, 22, 132, 38),
                        Label("大", 318, 22, 338, 38),
                        Control(ControlKind::CheckBox, 1013, "ＢＧＭ", 16, 44, 104, 64),
                        Control(ControlKind::Slider, 1009, "", 108, 40, 342, 68),
                        Control(ControlKind::CheckBox, 1014, "効果音", 16, 84, 104, 104),
                        Control(ControlKind::Slider, 1010, "", 108, 80, 342, 108),
                        Control(ControlKind::CheckBox, 1015, "音声", 16, 124, 104, 144),
                        Control(ControlKind::Slider, 1011, "", 108, 120, 342, 148),
                        Control(ControlKind::CheckBox, 1025, "音声をスキップ", 16, 180, 220, 200),
                    });
}

DialogTemplate ScreenPage169() {
    DialogControl hardware =
        Control(ControlKind::RadioButton, 1082, "ハードウェアで拡大", 24, 30, 220, 50);
    DialogControl software =
        Control(ControlKind::RadioButton, 1083, "ソフトウェアで拡大", 24, 54, 220, 74);
    // Both radio buttons need the same group number to form one choice.
    hardware.group = software.group = 1;
    return Template(169, "", kPageWidth, kPageHeight,
                    {
                        Label("1:フルスクリーン", 10, 8, 300, 24),
                        hardware,
                        software,
                        Label("リフレッシュレート :", 24, 84, 150, 102),
                        Control(ControlKind::DropDownList, 1027, "", 152, 80, 290, 104),
                        Label("2:メッセージウインドウ透過率", 10, 122, 300, 138),
                        Label("透明", 24, 150, 56, 166),
                        Control(ControlKind::Slider, 1009, "", 58, 144, 236, 172),
                        Label("標準", 240, 150, 272, 166),
                        Control(ControlKind::ReadOnlyEdit, 1039, "", 280, 146, 350, 168),
                    });
}

// Templates of dialog objects that are never shown.
DialogTemplate Value131() {
    return Template(131, "ﾀﾞｲｱﾛｸﾞ", 260, 180, {Control(ControlKind::ListView, 1002, "", 8, 8, 252, 172)});
}

DialogTemplate Help166() { return Template(166, "ｼｮｰﾄｶｯﾄｷｰのﾍﾙﾌﾟ", 300, 200, {}); }

DialogTemplate Empty196() { return Template(196, "", 200, 100, {}); }

}  // namespace

const platform::DialogTemplate& DialogTemplateById(int32_t id) {
    // Built once, on the first call, and not changed afterwards, so the returned references stay
    // valid until the program ends.
    static const std::map<int32_t, DialogTemplate> templates = [] {
        std::map<int32_t, DialogTemplate> all;
        // The loop variable is a copy, so it can be moved into the map. A second template with an
        // id already present would be dropped by emplace without notice.
        for (DialogTemplate t : {SaveLoad154(), Settings158(), TextPage159(), SoundPage155(), ScreenPage169(),
                                 Value131(), Help166(), Empty196()})
            all.emplace(t.id, std::move(t));
        return all;
    }();
    static const DialogTemplate none;
    auto it = templates.find(id);
    return it == templates.end() ? none : it->second;
}

}  // namespace resources
