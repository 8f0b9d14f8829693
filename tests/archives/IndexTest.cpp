/*
 * Feeds index records straight to ArchiveCategories::ParseIndex and checks how they are filed by
 * letter. Record and Index build the raw bytes in memory, so no game folder or packed file is
 * involved. ParseIndex adds to what earlier calls on the same object filed, which the last test
 * uses by parsing one index twice.
 */
#include <gtest/gtest.h>

#include <vector>

#include "archives/ArchiveIndex.h"
#include "tools/packlib/ArchiveWriter.h"

namespace {
pack::IndexEntry Record(char letter, uint32_t id, uint32_t offset = 0) {
    pack::IndexEntry e;
    e.letter = letter;
    e.id = id;
    e.offset = offset;
    // Both sizes follow from the id, so a test can tell which record it got: id 5 gives 15 and 25.
    e.storedSize = 10 + id;
    e.unpackedSize = 20 + id;
    return e;
}

std::vector<uint8_t> Index(std::initializer_list<pack::IndexEntry> records) {
    std::vector<uint8_t> out;
    for (const auto& r : records) pack::AppendIndexRecord(out, r);
    return out;
}
}  // namespace

TEST(ArchiveIndex, FilesRecordsByLetter) {
    pack::IndexEntry override = Record('0', 9);
    override.overrideKind = 'j';
    override.overrideTarget = 4;
    override.alternate = 1;
    auto bytes = Index({Record('a', 5, 100), Record('g', 1), Record('z', 1), Record('a', 6), Record('l', 1),
                        Record('q', 2), Record('l', 2), override});
    ArchiveCategories c;
    c.ParseIndex(bytes.data(), bytes.size());

    ASSERT_EQ(c.EntryCount('a'), 2);  // 'g' and unknown letters are dropped
    EXPECT_EQ(c.EntryCount('g'), 0);
    EXPECT_EQ(c.Find('z'), nullptr);
    const ArchiveMap& first = (*c.Find('a'))[0];
    EXPECT_EQ(first.Id, 5u);
    EXPECT_EQ(first.Offset, 100u);
    EXPECT_EQ(first.StoredSize, 15u);
    EXPECT_EQ(first.UnpackedSize, 25u);
    EXPECT_EQ(first.OverrideTarget, -1);
    EXPECT_EQ(c.EntryCount('q'), 1);
    // Only the last 'l' record is held, and it is in no list.
    EXPECT_TRUE(c.HasLayerEntry());
    EXPECT_EQ(c.HeldLayerEntry().Id, 2u);
    EXPECT_EQ(c.EntryCount('l'), 0);
    const ArchiveMap& o = (*c.Find('0'))[0];
    EXPECT_EQ(o.OverrideKind, 'j');
    EXPECT_EQ(o.OverrideTarget, 4);
    EXPECT_EQ(o.Alternate, 1);
}

TEST(ArchiveIndex, CutOffRecordKeepsThePreviousValues) {
    // The last record holds only its reserved and id fields: the rest,
    // letter included, stays as the record before.
    auto bytes = Index({Record('k', 3, 77)});
    // Built with the letter 'x', but the cut below drops that field, so the record is filed under
    // 'k'.
    std::vector<uint8_t> tail = Index({Record('x', 8)});
    bytes.insert(bytes.end(), tail.begin(), tail.begin() + 8);
    ArchiveCategories c;
    c.ParseIndex(bytes.data(), bytes.size());
    ASSERT_EQ(c.EntryCount('k'), 2);
    EXPECT_EQ((*c.Find('k'))[1].Id, 8u);
    EXPECT_EQ((*c.Find('k'))[1].Offset, 77u);
}

TEST(ArchiveIndex, PictureAndAnimationSlotsCountWithinEachIndex) {
    ArchiveCategories c;
    auto pictures = Index({Record('b', 0), Record('c', 0), Record('b', 1), Record('n', 0)});
    c.ParseIndex(pictures.data(), pictures.size());
    c.ParseIndex(pictures.data(), pictures.size());
    // The slot numbers start again at 0 with the second index, while the 'b' list keeps growing to
    // four entries.
    EXPECT_EQ(c.PictureSlots(), (std::vector<int32_t>{0, 1, 0, 1}));
    EXPECT_EQ(c.AnimationSlots(), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(c.EntryCount('b'), 4);
}
