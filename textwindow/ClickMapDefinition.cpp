// The definition format of a clickable map: little-endian int32 values,
// lists as a count followed by that many values. Definitions come from the
// archives, so every read is bounded by the definition's bytes.
#include <algorithm>

#include "textwindow/ClickableMap.h"

namespace {

// Reads int32 values from a definition; a value whose four bytes do not lie
// inside the definition is not read and marks the definition as short.
class DefinitionReader {
public:
    DefinitionReader(const uint8_t* bytes, int32_t size) : bytes_(bytes), size_(bytes ? std::max(size, 0) : 0) {}

    bool Has(int32_t values) const { return int64_t(size_) - pos_ >= int64_t(values) * 4; }
    bool Short() const { return short_; }

    void Read(int32_t& field) {
        if (!Has(1)) {
            short_ = true;
            return;
        }
        const uint8_t* b = bytes_ + pos_;
        field = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
        pos_ += 4;
    }

    // A count and that many values; a count of 0 or less reads none, and
    // the list stops where the definition ends.
    void ReadList(std::vector<int32_t>& list) {
        const int32_t count = Count(1);
        for (int32_t i = 0; i < count; ++i) Append(list);
    }

    // A count and that many (cel, state) pairs; a pair is read only whole,
    // so the two lists always have the same length.
    void ReadPairs(std::vector<int32_t>& cels, std::vector<int32_t>& states) {
        const int32_t count = Count(2);
        for (int32_t i = 0; i < count; ++i) {
            Append(cels);
            Append(states);
        }
    }

private:
    // The count read next, cut to the entries of perEntry values that remain.
    int32_t Count(int32_t perEntry) {
        int32_t count = 0;
        Read(count);
        if (count <= 0) return 0;
        const int32_t fits = int32_t((int64_t(size_) - pos_) / (int64_t(perEntry) * 4));
        if (fits < count) short_ = true;
        return std::min(count, fits);
    }

    void Append(std::vector<int32_t>& list) {
        int32_t value = 0;
        Read(value);
        list.push_back(value);
    }

    const uint8_t* bytes_;
    int32_t size_;
    int64_t pos_ = 0;
    bool short_ = false;
};

// One button record; the button keeps its reset values for what is missing.
void ReadButton(DefinitionReader& in, BottonGG& button) {
    in.Read(button.ObjectIndex);
    in.Read(button.Rect.top);
    in.Read(button.Rect.left);
    in.Read(button.Rect.bottom);
    in.Read(button.Rect.right);
    in.ReadPairs(button.Cels0, button.States0);
    in.ReadPairs(button.Cels1, button.States1);
    in.ReadPairs(button.Cels2, button.States2);
    in.ReadPairs(button.AutoCels, button.AutoStates);
    in.Read(button.Value);
    in.Read(button.Scene);
    in.Read(button.SaveImageFlag);
    in.Read(button.ChoiceBlocked);
    in.Read(button.DefaultFlag);
    in.Read(button.Sound);
    in.Read(button.AutoModeRule);
}

}  // namespace

bool GGClickableMap::LoadDefinition(const ByteBuffer& definition) {
    return LoadDefinition(definition.data(), definition.size());
}

bool GGClickableMap::LoadDefinition(const uint8_t* bytes, int32_t size) {
    Reset();
    IdleObjects.clear();
    IdleCels.clear();
    IdleStates.clear();
    DefinitionReader in(bytes, size);
    if (bytes && size > 0) Definition.Append(bytes, size);

    in.Read(ExtraObject);
    in.ReadList(IdleObjects);
    in.ReadList(IdleCels);
    in.ReadList(IdleStates);

    int32_t buttons = 0;
    in.Read(buttons);
    // A record that starts beyond the end makes no button.
    for (int32_t i = 0; i < buttons && in.Has(1); ++i) {
        auto button = std::make_unique<BottonGG>();
        button->Index = i;
        ReadButton(in, *button);
        ButtonRects.Add(button->Rect);
        if (button->DefaultFlag == 1) {
            button->State = 2;
            DefaultButton = i;
        }
        Buttons.push_back(std::move(button));
    }
    const bool buttonsShort = buttons > int32_t(Buttons.size());

    in.ReadList(ObjectList);
    in.Read(CancelValue);
    in.Read(FurtherValues[0]);
    in.Read(FurtherValues[1]);
    in.Read(MaskPictureEntry);
    return !in.Short() && !buttonsShort;
}
