#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "archives/CPicture.h"
#include "common/ByteBuffer.h"

// What a commit does with an entry.
enum PendingAction : int32_t {
    PendingSettled = -1,
    PendingShow = 0,
    PendingRemove = 1,
};

// Owner values that are not display objects.
constexpr int32_t kNoOwner = -1;
constexpr int32_t kUnsavedOwner = -1234;  // not saved with the drawing state

// One placed picture. The entry holds a share of its picture, so a picture
// dropped from the cache stays valid for as long as an entry shows it.
struct LayerEntry {
    LayerEntry() = default;
    // A copy takes the nine values and gets an empty buffer of its own.
    LayerEntry(const LayerEntry& other);
    LayerEntry& operator=(const LayerEntry& other);

    // Unless the picture is position-locked, it takes the entry's position
    // and the rectangle there.
    void ApplyPosition() const;
    // Writes owner, picture number, x, y, layer, visible, extra and pending
    // action into Blob.
    void SaveBlob();
    // Drops the picture (the cache keeps its own share) and frees the buffer.
    void Release();

    int32_t Owner = kNoOwner;
    int32_t PictureNumber = -1;
    int32_t X = 0;
    int32_t Y = 0;
    PicturePtr Picture;
    int32_t Layer = -1;
    int32_t Visible = 0;
    int32_t Extra = -1;
    int32_t Pending = PendingSettled;  // PendingAction
    ByteBuffer Blob{ByteBuffer::StepSmall};
};

// Layer number to entries; entries of one layer keep their insertion order.
using LayerMap = std::multimap<int32_t, LayerEntry>;
using KeyedLayerEntry = LayerMap::value_type;

// Layer number to the frame animation shown there.
using AnimationLayerMap = std::multimap<int32_t, int32_t>;

// Layers that every redraw skips while the list is switched on. The list is
// kept sorted, so a test costs a search, whatever numbers the data holds.
class HiddenLayers {
public:
    void Set(const std::vector<int32_t>& layers);
    bool Contains(int32_t layer) const;
    const std::vector<int32_t>& Layers() const { return layers_; }

    int32_t On = 0;

private:
    std::vector<int32_t> layers_;
};
