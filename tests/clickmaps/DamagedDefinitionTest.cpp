// Definitions come from the archives: a damaged one loads what lies inside
// its bytes and never reads beyond them.
#include <gtest/gtest.h>

#include <vector>

#include "textwindow/ClickableMap.h"
#include "tools/packlib/TableWriters.h"

namespace {

constexpr int32_t kHuge = 0x7FFFFFFF;

const char* const kTwoButtons =
    "extra 3\n"
    "idle-objects 1 2\n"
    "button 5 1 2 3 4\n"
    "state1 9 1 8 1\n"
    "value 6\n"
    "default 1\n"
    "button 6 10 20 30 40\n"
    "state2 7 2\n"
    "objects 5 6\n"
    "cancel 4\n"
    "mask 1\n";

// Every cut of a good definition: no crash (the sanitizer build checks the
// reads), only the full one is complete, buttons never outnumber the bytes,
// and the (cel, state) lists stay in pairs.
TEST(DamagedDefinition, EveryTruncationLoadsWhatItHolds) {
    const std::vector<uint8_t> full = pack::CompileClickableMap(kTwoButtons, "map");
    for (size_t n = 0; n <= full.size(); ++n) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> cut(full.begin(), full.begin() + n);  // exactly n bytes on the heap
        GGClickableMap map;
        const bool complete = map.LoadDefinition(cut.data(), int32_t(cut.size()));
        EXPECT_EQ(complete, n == full.size());
        EXPECT_LE(map.Buttons.size(), 2u);
        EXPECT_EQ(map.ButtonRects.Rects().size(), map.Buttons.size());
        for (const auto& b : map.Buttons) {
            EXPECT_EQ(b->Cels1.size(), b->States1.size());
            EXPECT_EQ(b->Cels2.size(), b->States2.size());
        }
        if (n < full.size()) {
            EXPECT_EQ(map.MaskPictureEntry, -1);  // the last value is missing
        }
    }
}

TEST(DamagedDefinition, HugeCountsStopAtTheEndOfTheBytes) {
    struct Case {
        const char* what;
        std::vector<int32_t> ints;
    } cases[] = {
        {"idle list", {3, kHuge, 1, 2}},
        {"button count", {3, 0, 0, 0, kHuge, 20, 1, 2, 3, 4}},
        {"pair list", {3, 0, 0, 0, 1, 20, 1, 2, 3, 4, kHuge, 5, 6, 7}},
        {"object list", {3, 0, 0, 0, 0, kHuge, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes;
        pack::PutInts(bytes, c.ints);
        GGClickableMap map;
        EXPECT_FALSE(map.LoadDefinition(bytes.data(), int32_t(bytes.size())));
        EXPECT_LE(map.IdleObjects.size() + map.ObjectList.size(), c.ints.size());
        EXPECT_LE(map.Buttons.size(), 1u);
        EXPECT_EQ(map.CancelValue, -1);
    }
}

TEST(DamagedDefinition, AHugeButtonCountMakesOnlyTheRecordsThatBegin) {
    std::vector<uint8_t> bytes;
    pack::PutInts(bytes, {3, 0, 0, 0, kHuge, 20, 1, 2, 3, 4, 0, 1, 9, 1});
    GGClickableMap map;
    map.LoadDefinition(bytes.data(), int32_t(bytes.size()));
    ASSERT_EQ(map.Buttons.size(), 1u);
    EXPECT_EQ(map.Buttons[0]->Rect, (platform::Rect{2, 1, 4, 3}));
    EXPECT_EQ(map.Buttons[0]->Cels1, std::vector<int32_t>{9});
    EXPECT_EQ(map.Buttons[0]->Value, -1);
}

TEST(DamagedDefinition, EmptyOrMissingBytesGiveAnEmptyMap) {
    GGClickableMap map;
    EXPECT_FALSE(map.LoadDefinition(nullptr, 16));
    EXPECT_FALSE(map.LoadDefinition(ByteBuffer()));
    const uint8_t three[] = {1, 2, 3};
    EXPECT_FALSE(map.LoadDefinition(three, 3));
    EXPECT_EQ(map.ExtraObject, -1);
    EXPECT_TRUE(map.Buttons.empty());
    EXPECT_EQ(map.Definition.size(), 3);
}

}  // namespace
