// Commands 140 to 142: a number drawn from a digit strip, or a gauge cut from
// a picture, kept on the top layer at an anchor in step with a variable.
#include <algorithm>
#include <cmath>

#include "executive/MainExecutive.h"

namespace {

// The entry's picture number from the anchor, wrapping at 32 bits as the
// anchors may be any int32.
int32_t AnchorNumber(int32_t x, int32_t y, int32_t base, int32_t xFactor, int32_t yFactor) {
    return int32_t(uint32_t(y) * uint32_t(yFactor) + uint32_t(x) * uint32_t(xFactor) + uint32_t(base));
}

int32_t Wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

std::vector<NumberDisplay>::iterator FindAnchor(std::vector<NumberDisplay>& list, int32_t x, int32_t y) {
    return std::find_if(list.begin(), list.end(), [&](const NumberDisplay& d) { return d.X == x && d.Y == y; });
}

platform::Rect RectOf(const CPicture& p) { return {p.Rect.left, p.Rect.top, p.Rect.right, p.Rect.bottom}; }

}  // namespace

void MainExecutive::CmdNumberPictureA() {
    const int32_t x = NextNumber();
    const int32_t y = NextNumber();
    const int32_t variable = NextVariable();
    ShowNumberPicture(x, y, variable, NextNumber());
}

void MainExecutive::CmdNumberPictureB() {
    const int32_t x = NextNumber();
    const int32_t y = NextNumber();
    const int32_t variable = NextVariable();
    ShowGauge(x, y, variable, NextNumber(), true);
}

void MainExecutive::CmdNumberPictureC() {
    const int32_t x = NextNumber();
    const int32_t y = NextNumber();
    const int32_t variable = NextVariable();
    ShowGauge(x, y, variable, NextNumber(), false);
}

// The number ends at x. A strip that cannot be loaded leaves the display as
// it was.
void MainExecutive::ShowNumberPicture(int32_t x, int32_t y, int32_t variable, int32_t strip) {
    std::vector<NumberDisplay>& list = Draw.NumberDisplays;
    auto found = FindAnchor(list, x, y);
    if (variable == -1) {
        if (found == list.end()) return;
        RemoveEntryAndRedraw(found->Entry, 0);
        list.erase(found);
        return;
    }
    Archives.LoadPicture(strip, 0, 0);
    const PicturePtr digits = Archives.GetPicture(strip);
    if (!digits || Draw.LayerCount < 1) return;
    if (found == list.end()) {
        list.emplace_back();
        found = list.end() - 1;
    } else {
        Draw.RemoveEntry(found->Entry.PictureNumber, kNoOwner);
    }
    NumberDisplay& record = *found;
    record.Variable = variable;
    record.X = x;
    record.Y = y;
    record.Picture = Draw.BuildNumberPicture(*digits, GetVariable(variable));
    record.Picture->Number = 9999;

    LayerEntry& entry = record.Entry;
    entry.Picture = record.Picture;
    entry.X = Wrap(int64_t(x) - record.Picture->Width);
    entry.Y = y;
    entry.Layer = Draw.LayerCount - 1;
    entry.Visible = 1;
    entry.PictureNumber = AnchorNumber(x, y, 10000, 600, 800);
    entry.ApplyPosition();
    Draw.Layers.insert({entry.Layer, entry});
    Draw.RedrawPictureArea(*record.Picture);

    // A longer number drawn before is wiped with the rest of its area.
    const platform::Rect shown = RectOf(*record.Picture);
    if (record.Area.Width() < shown.Width()) record.Area = shown;
    Draw.RedrawRect(record.Area);
    QueueDirtyRect(record.Area);
    record.Area = shown;
}

// A share of the picture by the value (1000 the whole); the picture's
// position is locked, so it is drawn only inside the shown part. Each gauge
// locks a copy of its own: two gauges of one picture would otherwise share
// one position, and every redraw would show both at the later one's place.
// Value 0, or variable -1, takes the gauge off.
void MainExecutive::ShowGauge(int32_t x, int32_t y, int32_t variable, int32_t pictureNumber, bool growsLeft) {
    std::vector<NumberDisplay>& list = Draw.GaugeDisplays;
    auto found = FindAnchor(list, x, y);
    const int32_t value = variable == -1 ? 0 : GetVariable(variable);
    if (value == 0) {
        if (found == list.end()) return;
        RemoveEntryAndRedraw(found->Entry, 0);
        if (found->Picture) Archives.ReleasePicture(found->Picture->Number);
        list.erase(found);
        return;
    }
    Archives.LoadPicture(pictureNumber, 0, 0);
    const PicturePtr cached = Archives.GetPicture(pictureNumber);
    if (!cached || Draw.LayerCount < 1) return;
    platform::Rect previous;
    if (found == list.end()) {
        list.emplace_back();
        found = list.end() - 1;
    } else {
        Draw.RemoveEntry(found->Entry.PictureNumber, kNoOwner);
        previous = found->Area;
    }
    NumberDisplay& record = *found;
    record.Picture = std::make_shared<CPicture>(*cached);
    record.Variable = variable;
    record.X = x;
    record.Y = y;

    CPicture& picture = *record.Picture;
    const double share = value >= 1000 ? 1.0 : value / 1000.0;
    const int32_t w = picture.Width;
    const int32_t h = picture.Height;
    const int32_t part = int32_t(std::trunc(share * w));
    const int32_t left = growsLeft ? Wrap(int64_t(x) - w) : x;
    picture.X = left;
    picture.Y = y;
    picture.Rect.left = growsLeft ? Wrap(int64_t(x) - part) : x;
    picture.Rect.right = growsLeft ? x : Wrap(int64_t(x) + part);
    picture.Rect.top = y;
    picture.Rect.bottom = Wrap(int64_t(y) + h);
    picture.PositionLock = 1;

    LayerEntry& entry = record.Entry;
    entry.Picture = record.Picture;
    entry.X = left;
    entry.Y = y;
    entry.Layer = Draw.LayerCount - 1;
    entry.Visible = 1;
    entry.PictureNumber = growsLeft ? AnchorNumber(x, y, 20000, 600, 800) : AnchorNumber(x, y, 30000, 600, 800);
    Draw.Layers.insert({entry.Layer, entry});
    Draw.RedrawPictureArea(picture);
    record.Area = {left, y, Wrap(int64_t(left) + w), Wrap(int64_t(y) + h)};
    // A gauge of the other direction at this anchor covered another area.
    if (!(previous == record.Area) && !previous.IsEmpty()) {
        Draw.RedrawRect(previous);
        QueueDirtyRect(previous);
    }
    Draw.RedrawRect(record.Area);
    QueueDirtyRect(record.Area);
}
