// The drawing state of a save: SaveState into one compositor, LoadState into
// a fresh one with the same objects.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "compositor/CDraw.h"

namespace {

// A compositor with ten layers and three display objects (cels
// [-1, 100, 101] each) and the screen object after them.
std::unique_ptr<CDraw> MakeDraw() {
    auto draw = std::make_unique<CDraw>();
    draw->LayerCount = 10;
    draw->DisplayObjectCount = 3;
    for (int i = 0; i < 3; ++i) {
        auto object = std::make_unique<DisplayObject>();
        object->Id = i;
        object->Cels = {-1, 100, 101};
        draw->DisplayObjects.push_back(std::move(object));
    }
    draw->ScreenObject();
    return draw;
}

void Place(CDraw& d, int32_t key, int32_t picture, int32_t x, int32_t y, int32_t owner, int32_t visible) {
    LayerEntry e;
    e.PictureNumber = picture;
    e.X = x;
    e.Y = y;
    e.Owner = owner;
    e.Layer = key;
    e.Visible = visible;
    e.Extra = 7;
    e.Pending = PendingShow;
    d.Layers.insert(d.Layers.upper_bound(key), {key, e});
}

// The scene of the round trip: entries on several layers (one drawn frame
// over a base picture and one beyond the layer count, neither saved), frame
// animations on layers 1, 5 and 12, and objects 0 and 2 in use.
std::unique_ptr<CDraw> SavedScene() {
    auto d = MakeDraw();
    Place(*d, 3, 20, 5, 6, -1, 1);
    Place(*d, 1, 21, 7, 8, 0, 1);
    Place(*d, 3, 22, 9, 10, 2, 0);
    Place(*d, 3, 23, 0, 0, kUnsavedOwner, 1);
    Place(*d, 12, 24, 0, 0, -1, 1);
    Place(*d, 4, 25, 1, 2, -1, 1);  // on a hidden layer
    d->SetHiddenLayers({4});
    d->Hidden.On = 1;
    d->AnimationLayers.insert({5, 40});
    d->AnimationLayers.insert({1, 41});
    d->AnimationLayers.insert({5, 42});
    d->AnimationLayers.insert({12, 43});
    d->BackgroundColour = 0x123456;

    DisplayObject& a = *d->Object(0);
    a.InUse = 1;
    a.Cel = 2, a.PreviousCel = 1, a.State = 1, a.PreviousState = 0, a.CelChanged = 1, a.StateChanged = 0;
    a.PictureUses[100] = 2;
    a.PictureUses[101] = 1;
    a.Run.CommandIndex = {3, 4};
    a.Run.Elapsed = {50, 60};
    a.Run.LatchedPicture = {100, -1};
    a.Run.BeginFlag = {1, 0};
    a.Run.SavedCommandIndex = {9};
    a.Run.LatchedPositions = {{1, 2}, {3, 4}};
    a.Run.SavedPositions = {{-5, 6}};
    a.Run.PreviousEndPicture = 77;
    a.Run.LayerCount = 2;
    a.Animated = 1, a.Started = 1;
    a.OscillationType = 2, a.OscillationAmplitude = 8, a.OscillationPeriod = 1000, a.OscillationPhase = 90;

    DisplayObject& c = *d->Object(2);
    c.InUse = 1;
    c.Cel = 1, c.State = 0;
    c.PictureUses[100] = 1;  // no count for 101: it is created as 0
    return d;
}

std::unique_ptr<CDraw> LoadInto(const CDraw& saved, int32_t bytes = -1) {
    auto d = MakeDraw();
    d->SetBlock(saved.Buffer().data(), bytes < 0 ? saved.Buffer().size() : bytes);
    d->LoadState();
    return d;
}

struct Seen {
    int32_t key, picture, x, y, owner, layer, visible;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> Entries(const CDraw& d) {
    std::vector<Seen> out;
    for (const auto& [key, e] : d.Layers) out.push_back({key, e.PictureNumber, e.X, e.Y, e.Owner, e.Layer, e.Visible});
    return out;
}

int32_t IntAt(const CDraw& d, int32_t offset) {
    int32_t v = 0;
    d.Buffer().ReadAt(&v, offset, 4);
    return v;
}

}  // namespace

TEST(DrawingState, RoundTripsEntriesAnimationsAndObjects) {
    auto saved = SavedScene();
    saved->SaveState();
    EXPECT_EQ(saved->WriteTotal(), saved->Buffer().size());
    auto d = LoadInto(*saved);

    // Layers ascending, map order within a layer; no -1234 owner, nothing
    // at or beyond the layer count; hidden layers are saved like the others.
    std::vector<Seen> want{{1, 21, 7, 8, 0, 1, 1}, {3, 20, 5, 6, -1, 3, 1}, {3, 22, 9, 10, 2, 3, 0},
                           {4, 25, 1, 2, -1, 4, 1}};
    EXPECT_EQ(Entries(*d), want);
    for (const auto& [key, e] : d->Layers) {
        EXPECT_EQ(e.Pending, PendingSettled);
        EXPECT_EQ(e.Extra, -1);
        EXPECT_EQ(e.Picture, nullptr);
    }
    std::vector<std::pair<int32_t, int32_t>> pairs(d->AnimationLayers.begin(), d->AnimationLayers.end());
    EXPECT_EQ(pairs, (std::vector<std::pair<int32_t, int32_t>>{{1, 41}, {5, 40}, {5, 42}}));
    EXPECT_EQ(d->BackgroundColour, 0x123456u);

    const DisplayObject& a = *d->Object(0);
    EXPECT_EQ(a.InUse, 1);
    EXPECT_EQ(std::vector<int32_t>({a.Cel, a.PreviousCel, a.State, a.PreviousState, a.CelChanged, a.StateChanged}),
              std::vector<int32_t>({2, 1, 1, 0, 1, 0}));
    EXPECT_EQ(a.PictureUses, (std::map<int32_t, int32_t>{{100, 2}, {101, 1}}));
    EXPECT_EQ(a.Run.CommandIndex, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(a.Run.Elapsed, (std::vector<int32_t>{50, 60}));
    EXPECT_EQ(a.Run.LatchedPicture, (std::vector<int32_t>{100, -1}));
    EXPECT_EQ(a.Run.BeginFlag, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(a.Run.SavedCommandIndex, (std::vector<int32_t>{9}));
    EXPECT_EQ(a.Run.LatchedPositions, (std::vector<ObjectPosition>{{1, 2}, {3, 4}}));
    EXPECT_EQ(a.Run.SavedPositions, (std::vector<ObjectPosition>{{-5, 6}}));
    EXPECT_EQ(a.Run.PreviousEndPicture, 77);
    EXPECT_EQ(a.Run.LayerCount, 2);
    EXPECT_EQ(std::vector<int32_t>({a.Animated, a.Started, a.OscillationType, a.OscillationAmplitude,
                                    a.OscillationPeriod, a.OscillationPhase}),
              std::vector<int32_t>({1, 1, 2, 8, 1000, 90}));

    EXPECT_EQ(d->Object(1)->InUse, 0);  // not in use: not written
    const DisplayObject& c = *d->Object(2);
    EXPECT_EQ(c.InUse, 1);
    EXPECT_EQ(c.PictureUses, (std::map<int32_t, int32_t>{{100, 1}, {101, 0}}));
}

TEST(DrawingState, BlockLayout) {
    auto saved = SavedScene();
    saved->SaveState();
    EXPECT_EQ(IntAt(*saved, 0), 4);           // N
    EXPECT_EQ(IntAt(*saved, 4 + 4 * 28), 3);  // M
    EXPECT_EQ(IntAt(*saved, 8 + 4 * 28 + 3 * 8), 2);  // K
    // Object 0's blob: cel count C = 3 after its seven values and lists.
    const int32_t record = 12 + 4 * 28 + 3 * 8;
    EXPECT_EQ(IntAt(*saved, record), 0);
    const int32_t blob = record + 8;
    const int32_t cels = blob + 4 * (7 + 3 + 3 + 3 + 3 + 2 + 5 + 3 + 2);
    EXPECT_EQ(IntAt(*saved, cels), 3);
    EXPECT_EQ(IntAt(*saved, cels + 4), 2);
    EXPECT_EQ(IntAt(*saved, cels + 8), 1);
    EXPECT_EQ(IntAt(*saved, saved->Buffer().size() - 4), 0x123456);
}

// Every cut of the block: no crash, no invented entry, and what the cut
// block lacks keeps its old value.
TEST(DrawingState, CutBlocksKeepWhatTheyLack) {
    auto saved = SavedScene();
    saved->SaveState();
    const std::vector<Seen> full = Entries(*LoadInto(*saved));
    for (int32_t bytes = 0; bytes < saved->Buffer().size(); ++bytes) {
        auto d = MakeDraw();
        Place(*d, 2, 99, 0, 0, -1, 1);
        d->AnimationLayers.insert({2, 98});
        d->Object(1)->Cel = 5;
        d->Object(0)->OscillationPhase = 33;
        d->SetBlock(saved->Buffer().data(), bytes);
        d->LoadState();
        EXPECT_EQ(d->BackgroundColour, 0xFFFFFFu) << bytes;
        EXPECT_EQ(d->Object(1)->Cel, 5) << bytes;
        const std::vector<Seen> got = Entries(*d);
        if (bytes < 4) {
            EXPECT_EQ(got, (std::vector<Seen>{{2, 99, 0, 0, -1, 2, 1}})) << bytes;
        } else {
            ASSERT_LE(got.size(), full.size()) << bytes;
            EXPECT_TRUE(std::equal(got.begin(), got.end(), full.begin())) << bytes;
        }
        if (bytes < 8 + 4 * 28) {
            EXPECT_EQ(d->AnimationLayers.count(2), 1u) << bytes;
        }
        // A cut blob is not read at all.
        const int32_t phase = d->Object(0)->OscillationPhase;
        EXPECT_TRUE(phase == 33 || phase == 90) << bytes << " " << phase;
    }
}

// Blocks that no save of these archives writes.
TEST(DrawingState, DamagedBlocksStayInside) {
    struct Case {
        const char* what;
        std::vector<int32_t> block;
    };
    const std::vector<Case> cases{
        {"huge entry count", {0x7FFFFFFF, 1, 2, 3, 4, 5, 6, 7}},
        {"negative entry count", {-3, 0, 0}},
        {"huge pair count", {0, 0x7FFFFFFF, 1, 2}},
        {"huge object count", {0, 0, 0x7FFFFFFF, 0, 4}},
        {"object index outside the list", {0, 0, 2, 99, 0, -5, 0, 0x0000FF}},
        {"blob longer than the block", {0, 0, 1, 0, 0x7FFFFFF0, 1, 2}},
        {"negative blob length", {0, 0, 1, 0, -8, 1, 2}},
        {"blob with huge list counts", {0, 0, 1, 0, 12, 1, 2, 0x7FFFFFFF}},
        {"blob with more cels than the object",
         {0, 0, 1, 0, 80, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, -1, 0, 1000, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        auto d = MakeDraw();
        d->SetBlock(reinterpret_cast<const uint8_t*>(c.block.data()), int32_t(c.block.size() * 4));
        d->LoadState();
        EXPECT_LE(d->Layers.size(), 1u) << c.what;
        EXPECT_LE(d->AnimationLayers.size(), 1u) << c.what;
        for (const auto& object : d->DisplayObjects)
            EXPECT_LE(object->PictureUses.size(), 2u) << c.what;
    }
    // A record for an unknown object is passed over; the next one loads.
    auto d = MakeDraw();
    std::vector<int32_t> block{0, 0, 2, 99, 0, 1, 4, 6, 0x0000FF};
    d->SetBlock(reinterpret_cast<const uint8_t*>(block.data()), int32_t(block.size() * 4));
    d->LoadState();
    EXPECT_EQ(d->Object(1)->InUse, 1);
    EXPECT_EQ(d->Object(1)->Cel, 6);
    EXPECT_EQ(d->BackgroundColour, 0x0000FFu);
}
