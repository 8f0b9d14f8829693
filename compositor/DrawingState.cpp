// The drawing state of a save: the saved layer entries, the frame animations
// on layers, the run-time state of the display objects in use and the
// background colour. Pictures, cels, states and animation definitions come
// from the archives again when the save is applied.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/StateReads.h"
#include "compositor/CDraw.h"

namespace {

// Guarded reads over a display object's blob: a value is taken only when its
// bytes remain.
class BlobReader {
public:
    explicit BlobReader(const ByteBuffer& buffer) : buffer_(buffer) {}

    void Int(int32_t& field) {
        uint8_t b[4];
        if (!unreachable_ && buffer_.ReadAt(b, pos_, 4))
            field = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
        if (!unreachable_) pos_ += 4;
    }
    // How many whole items of `bytes` bytes remain.
    int64_t Fits(int32_t bytes) const {
        return unreachable_ ? 0 : std::max<int64_t>(0, int64_t(buffer_.size()) - pos_) / bytes;
    }
    // A count, or -1 when the blob does not hold it.
    int32_t Count() {
        int32_t n = -1;
        Int(n);
        return n;
    }
    // A counted int list: replaced only when its count was read; a count
    // beyond the blob takes the values that are there.
    void IntList(std::vector<int32_t>& values) {
        const int32_t n = Count();
        if (n < 0) return;
        values.clear();
        const int64_t k = Within(n, 4);
        for (int64_t i = 0; i < k; ++i) {
            int32_t v = 0;
            Int(v);
            values.push_back(v);
        }
        EndsBeyond(n, k);
    }
    void PositionList(std::vector<ObjectPosition>& values) {
        const int32_t n = Count();
        if (n < 0) return;
        values.clear();
        const int64_t k = Within(n, 8);
        for (int64_t i = 0; i < k; ++i) {
            ObjectPosition p;
            Int(p.x);
            Int(p.y);
            values.push_back(p);
        }
        EndsBeyond(n, k);
    }

    // How many of n items of `bytes` bytes lie inside the blob.
    int64_t Within(int32_t n, int32_t bytes) const { return std::min<int64_t>(n, Fits(bytes)); }
    // A count went past the blob's end: so does everything after its items,
    // and the values that follow keep theirs.
    void EndsBeyond(int32_t n, int64_t k) {
        if (k < n) unreachable_ = true;
    }

private:
    const ByteBuffer& buffer_;
    int32_t pos_ = 0;
    bool unreachable_ = false;
};

void AppendList(ByteBuffer& b, const std::vector<int32_t>& values) {
    b.AppendInt(int32_t(values.size()));
    for (int32_t v : values) b.AppendInt(v);
}

void AppendPositions(ByteBuffer& b, const std::vector<ObjectPosition>& values) {
    b.AppendInt(int32_t(values.size()));
    for (const ObjectPosition& p : values) {
        b.AppendInt(p.x);
        b.AppendInt(p.y);
    }
}

constexpr int32_t kEntryBytes = 7 * 4;
constexpr int32_t kPairBytes = 2 * 4;

}  // namespace

void DisplayObject::SaveBlob() {
    ByteBuffer& b = SavedState;
    b.Clear();
    for (int32_t v : {Cel, PreviousCel, State, PreviousState, CelChanged, StateChanged, InUse}) b.AppendInt(v);
    AppendList(b, Run.CommandIndex);
    AppendList(b, Run.Elapsed);
    AppendList(b, Run.LatchedPicture);
    AppendList(b, Run.BeginFlag);
    AppendList(b, Run.SavedCommandIndex);
    AppendPositions(b, Run.LatchedPositions);
    AppendPositions(b, Run.SavedPositions);
    b.AppendInt(Run.PreviousEndPicture);
    b.AppendInt(Run.LayerCount);
    // The use counts of cel slots 1 .. C - 1; a missing count is created as 0.
    b.AppendInt(int32_t(Cels.size()));
    for (size_t slot = 1; slot < Cels.size(); ++slot) b.AppendInt(PictureUses[Cels[slot]]);
    for (int32_t v : {Animated, Started, OscillationType, OscillationAmplitude, OscillationPeriod, OscillationPhase})
        b.AppendInt(v);
}

void DisplayObject::LoadBlob() {
    BlobReader r(SavedState);
    for (int32_t* field : {&Cel, &PreviousCel, &State, &PreviousState, &CelChanged, &StateChanged, &InUse})
        r.Int(*field);
    r.IntList(Run.CommandIndex);
    r.IntList(Run.Elapsed);
    r.IntList(Run.LatchedPicture);
    r.IntList(Run.BeginFlag);
    r.IntList(Run.SavedCommandIndex);
    r.PositionList(Run.LatchedPositions);
    r.PositionList(Run.SavedPositions);
    r.Int(Run.PreviousEndPicture);
    r.Int(Run.LayerCount);
    // A blob from other archives may count more cels than this object has:
    // the counts past its own cel list are read over and dropped.
    const int32_t cels = r.Count();
    for (int64_t slot = 1; slot < cels && r.Fits(4) > 0; ++slot) {
        int32_t uses = 0;
        r.Int(uses);
        if (slot < int64_t(Cels.size())) PictureUses[Cels[size_t(slot)]] = uses;
    }
    for (int32_t* field :
         {&Animated, &Started, &OscillationType, &OscillationAmplitude, &OscillationPeriod, &OscillationPhase})
        r.Int(*field);
}

void CDraw::SaveState() {
    BeginWrite();
    int32_t saved = 0;
    auto savedEntry = [](const LayerEntry& e) { return e.Owner != kUnsavedOwner; };
    const auto first = Layers.lower_bound(0), last = Layers.lower_bound(LayerCount);
    for (auto it = first; it != last; ++it) saved += savedEntry(it->second) ? 1 : 0;
    WriteInt(saved);
    for (auto it = first; it != last; ++it) {
        const LayerEntry& e = it->second;
        if (!savedEntry(e)) continue;
        for (int32_t v : {it->first, e.PictureNumber, e.X, e.Y, e.Owner, e.Layer, e.Visible}) WriteInt(v);
    }

    const auto firstPair = AnimationLayers.lower_bound(0), lastPair = AnimationLayers.lower_bound(LayerCount);
    WriteInt(int32_t(std::distance(firstPair, lastPair)));
    for (auto it = firstPair; it != lastPair; ++it) {
        WriteInt(it->first);
        WriteInt(it->second);
    }

    int32_t inUse = 0;
    for (const auto& object : DisplayObjects) inUse += object && object->InUse == 1 ? 1 : 0;
    WriteInt(inUse);
    for (size_t i = 0; i < DisplayObjects.size(); ++i) {
        DisplayObject* object = DisplayObjects[i].get();
        if (!object || object->InUse != 1) continue;
        object->SaveBlob();
        WriteInt(int32_t(i));
        WriteInt(object->SavedState.size());
        WriteBytes(object->SavedState.data(), object->SavedState.size());
    }
    WriteInt(int32_t(BackgroundColour));
}

namespace {

void ZeroPlanes(CPicture* picture) {
    if (!picture) return;
    std::fill(picture->ColourPlane.begin(), picture->ColourPlane.end(), uint8_t(0));
    std::fill(picture->AlphaPlane.begin(), picture->AlphaPlane.end(), uint8_t(0));
}

}  // namespace

// Each part is replaced only when its count was read. A count larger than
// the block holds takes the whole records that are there and puts the rest
// of the block out of reach, so what follows keeps its old values.
void CDraw::LoadState() {
    BeginRead();
    auto readEntries = [this] {
        int32_t n = -1;
        ReadInt(n);
        if (n < 0) return false;
        Layers.clear();
        const int64_t k = std::min<int64_t>(n, ItemsLeft(*this, kEntryBytes));
        for (int64_t i = 0; i < k; ++i) {
            int32_t key = 0;
            LayerEntry e;
            ReadInt(key);
            for (int32_t* field : {&e.PictureNumber, &e.X, &e.Y, &e.Owner, &e.Layer, &e.Visible}) ReadInt(*field);
            e.Extra = -1;
            e.Pending = PendingSettled;
            Layers.insert(Layers.upper_bound(key), {key, e});
        }
        return k == n;
    };
    auto readAnimations = [this] {
        int32_t m = -1;
        ReadInt(m);
        if (m < 0) return false;
        AnimationLayers.clear();
        const int64_t k = std::min<int64_t>(m, ItemsLeft(*this, kPairBytes));
        for (int64_t i = 0; i < k; ++i) {
            int32_t layer = 0, number = 0;
            ReadInt(layer);
            ReadInt(number);
            AnimationLayers.insert(AnimationLayers.upper_bound(layer), {layer, number});
        }
        return k == m;
    };
    auto readObjects = [this] {
        int32_t objects = -1;
        ReadInt(objects);
        if (objects < 0) return false;
        for (int32_t i = 0; i < objects; ++i) {
            int32_t index = -1;
            ReadInt(index);
            // A record cut short or a blob longer than the rest of the block.
            if (!TextFits(*this)) return false;
            std::string blob;
            ReadText(blob);  // the blob length, then its bytes
            // A record for an object these archives do not define is passed over.
            DisplayObject* object = Object(index);
            if (!object) continue;
            object->InUse = 1;
            object->SavedState.Clear();
            object->SavedState.Append(blob.data(), int32_t(blob.size()));
            object->LoadBlob();
        }
        return true;
    };
    if (readEntries() && readAnimations() && readObjects()) {
        int32_t colour = int32_t(BackgroundColour);
        ReadInt(colour);
        BackgroundColour = uint32_t(colour);
    }
    ZeroPlanes(IncomingSnapshot.get());
    ZeroPlanes(OutgoingSnapshot.get());
}
