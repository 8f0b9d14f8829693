#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archives/LZW.h"
#include "archives/TableParsers.h"
#include "tests/archives/GameFolder.h"
#include "tools/packlib/TableWriters.h"

namespace {
std::vector<uint8_t> Ints(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> out;
    pack::PutInts(out, values);
    return out;
}

// A folder whose tables come from their text forms.
struct TableGame {
    GameFolder game;
    LZW lzw;
    void Table(char letter, const std::string& source) {
        game.Add(letter, pack::CompileTable(letter, source, std::string(1, letter)));
    }
    void Open() {
        game.Scene(0, "msg 0 x\n");
        game.Write();
        lzw.OpenAndLoadStartScript(game.Dir());
    }
};
}  // namespace

TEST(Tables, LoadersReadWhatTheWriterWrote) {
    TableGame t;
    t.Table('d', "base 7 10 20\nheader 3 4 5\nlayout\npic1 1 0 0 11\npic1 2 5 5 12\npic1 3 6 6 13\n"
                 "pic2 4 1 2\nrect 0 0 10 10\nrect 20 -5 30 8\npic3 5 3 4\nlayout\n");
    t.Table('f', "cel 10 11 10\nanimated 0 2\nstate 100 200 3 1\nstate -4 5 0 2\n");
    t.Table('p', "first 9\npicture 42\ngroup\ncmd 1 5 0 0 10 -1 -1\ncmd 6 -1 0 0 100 -1 -1\ngroup\n"
                 "cmd 3 0 0 0 0 50 90\nfallback 7 8\n");
    t.Table('q', "table 3\nrow 1 2 3\nrow 4 5 6\ntable 0\n");
    t.Table('t', "array 2 10 20 30\narray 5 -1\n");
    t.Table('v', "pair 0 100\npair 2 7\n");
    t.Table('v', "pair 1 9\n");
    t.Table('l', "layers 3 9 12\n");
    t.Open();
    LZW& lzw = t.lzw;

    EntryTable e;
    ASSERT_EQ(lzw.LoadLayoutTable(0, -1, e), 1);
    EXPECT_EQ(e.BasePictures, (std::vector<int32_t>{7}));
    EXPECT_EQ(e.BasePositions[0], (TablePoint{10, 20}));
    EXPECT_EQ(std::vector<int32_t>(e.Header, e.Header + 3), (std::vector<int32_t>{3, 4, 5}));
    ASSERT_EQ(e.Layouts.size(), 2u);
    const LayoutRecord& l = e.Layouts[0];
    EXPECT_EQ(l.Pictures1, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(l.Value, 13);  // the last v of the group
    EXPECT_EQ(l.Positions2[0], (TablePoint{1, 2}));
    EXPECT_EQ(l.Rects.size(), 2u);
    EXPECT_EQ(l.Pictures3, (std::vector<int32_t>{5}));
    EXPECT_EQ(e.Layouts[1], LayoutRecord());
    EXPECT_EQ(e.AllPictures, (std::vector<int32_t>{7, 3, 1, 2, 3, 4, 5}));
    EXPECT_EQ(e.Bounds, (TableRect{0, -5, 30, 10}));
    EXPECT_EQ(e.CallerValue, -1);

    DisplayObjectTable f;
    f.Cels = {0};  // the object's own "none" cel stays first
    ASSERT_EQ(lzw.LoadDisplayObjectTable(f, 0), 1);
    EXPECT_EQ(f.Cels, (std::vector<int32_t>{0, 10, 11, 10}));
    EXPECT_EQ(f.PictureUseCounts.size(), 2u);  // the same id twice: one count
    EXPECT_EQ(f.AnimatedCels, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(f.StatePositions[1], (TablePoint{-4, 5}));
    EXPECT_EQ(f.StateLayers[0], 3);
    EXPECT_EQ(f.StateBlends[1], 2);

    AnimationTable p;
    ASSERT_EQ(lzw.LoadAnimationData(p, 0), 1);
    EXPECT_EQ(p.First, 9);
    EXPECT_EQ(p.Picture, 42);
    ASSERT_EQ(p.Groups.size(), 2u);
    EXPECT_EQ(p.Groups[0].size(), 2u);
    EXPECT_EQ(p.Groups[1][0].Upper, 90);
    EXPECT_EQ(p.Fallback[1], 8);

    std::vector<NumberTable> q;
    ASSERT_EQ(lzw.LoadNestedIntLists(q), 1);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].Rows, (std::vector<std::vector<int32_t>>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(q[1].K, 0);

    ScriptArrayMap arrays;
    arrays[2][1] = 99;  // an element that exists keeps its value
    ASSERT_EQ(lzw.LoadTableMap(arrays), 1);
    EXPECT_EQ(arrays[2], (std::map<int32_t, int32_t>{{0, 10}, {1, 99}, {2, 30}}));
    EXPECT_EQ(arrays[5][0], -1);

    std::vector<SpecialPair> v;
    ASSERT_EQ(lzw.LoadPairList(v), 1);
    EXPECT_EQ(v, (std::vector<SpecialPair>{{0, 100}, {2, 7}, {1, 9}}));

    std::vector<int32_t> layers;
    ASSERT_EQ(lzw.LoadHiddenLayers(layers), 1);
    EXPECT_EQ(layers, (std::vector<int32_t>{3, 9, 12}));

    EXPECT_EQ(lzw.LoadLayoutTable(1, 0, e), 0);  // no such entry
    EXPECT_EQ(lzw.LoadDisplayObjectTable(f, -1), 0);
}

TEST(Tables, ShortEntriesKeepTheValuesReadBefore) {
    // An 'l' entry of 10 bytes has two layer numbers.
    std::vector<int32_t> layers;
    auto l = Ints({1, 2});
    l.insert(l.end(), {9, 9});
    tables::ReadLayerList(l.data(), l.size(), layers);
    EXPECT_EQ(layers.size(), 2u);

    // An 'f' entry holding only N1 = 0 leaves every list empty.
    DisplayObjectTable f;
    auto zero = Ints({0});
    tables::ReadDisplayObjectTable(zero.data(), zero.size(), f);
    EXPECT_TRUE(f.Cels.empty() && f.AnimatedCels.empty() && f.StateLayers.empty());

    // A 'p' command cut off after its x keeps its defaults.
    AnimationTable p;
    auto cut = Ints({0, 1, 1, 1, 6, 2, 30});
    tables::ReadAnimationTable(cut.data(), cut.size(), p);
    ASSERT_EQ(p.Groups.size(), 1u);
    ASSERT_EQ(p.Groups[0].size(), 1u);
    AnimationDataFrame want;
    want.Type = 6;
    want.Picture = 2;
    want.X = 30;
    EXPECT_EQ(p.Groups[0][0], want);

    // A 'd' table with T = 0 and E = 0 still has its header values.
    EntryTable d;
    auto empty = Ints({0, 8, 9, 10, 0});
    tables::ReadEntryTable(empty.data(), empty.size(), d);
    EXPECT_EQ(d.Header[2], 10);
    EXPECT_TRUE(d.Layouts.empty());

    // A cut-off last state is still read, with the kept values.
    DisplayObjectTable s;
    auto state = Ints({0, 0, 2, 5, 6, 7, 8, 50});
    tables::ReadDisplayObjectTable(state.data(), state.size(), s);
    ASSERT_EQ(s.StateLayers.size(), 2u);
    EXPECT_EQ(s.StatePositions[1], (TablePoint{50, 50}));
}

// Counts of 0x7FFFFFFF in entries of a few bytes neither loop nor allocate
// for them (the test would not end otherwise).
TEST(Tables, HugeCountsInShortEntriesEndAtTheData) {
    const int32_t huge = 0x7FFFFFFF;
    std::vector<std::vector<uint8_t>> entries = {Ints({huge, 1, 2}), Ints({1, huge, huge, 4}), Ints({huge})};
    for (const auto& b : entries) {
        EntryTable d;
        tables::ReadEntryTable(b.data(), b.size(), d);
        DisplayObjectTable f;
        tables::ReadDisplayObjectTable(b.data(), b.size(), f);
        AnimationTable p;
        tables::ReadAnimationTable(b.data(), b.size(), p);
        std::vector<NumberTable> q;
        tables::ReadNumberTables(b.data(), b.size(), q);
        ScriptArrayMap t;
        tables::ReadTableMap(b.data(), b.size(), t);
        std::vector<SpecialPair> v;
        tables::ReadPairList(b.data(), b.size(), v);
        EXPECT_LE(f.Cels.size(), b.size() / 4);
        EXPECT_LE(v.size(), b.size() / 4);
    }
}

TEST(Tables, RowsWithoutValuesStoreNothing) {
    // A 'q' table of K = 0 with a huge row count ends at once.
    std::vector<NumberTable> q;
    auto b = Ints({1, 0, 0x7FFFFFFF, 5});
    tables::ReadNumberTables(b.data(), b.size(), q);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].M, 0x7FFFFFFF);
    EXPECT_TRUE(q[0].Rows.empty());
}
