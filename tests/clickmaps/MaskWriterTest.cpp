// The mask-picture writer: its codes land where the map's hit test reads
// them, and faults in the text form are reported.
#include <gtest/gtest.h>

#include "archives/CPicture.h"
#include "tools/packlib/PackError.h"
#include "tools/packlib/TableWriters.h"

namespace {

TEST(MaskWriter, CodesLieWhereScreenRowsReadThem) {
    // Screen (x, y) reads plane byte (height - y) x width + x.
    const auto entry = pack::CompileMaskPicture("size 2 2\nbackground 0\nrect 9 1 1 2 2\nrect 4 0 2 1 3\n", "m");
    auto picture = CPicture::New();
    picture->LoadFromMemory(entry.data(), entry.size());
    ASSERT_EQ(picture->Width, 2);
    ASSERT_EQ(picture->Height, 2);
    const std::vector<uint8_t>& plane = picture->ColourPlane;
    ASSERT_GE(plane.size(), 4u);
    EXPECT_EQ(plane[(2 - 1) * 2 + 1], 9);  // (1, 1)
    EXPECT_EQ(plane[(2 - 1) * 2 + 0], 0);  // (0, 1)
    EXPECT_EQ(plane[(2 - 2) * 2 + 0], 4);  // (0, 2)
    EXPECT_EQ(plane[(2 - 2) * 2 + 1], 0);  // (1, 2)
}

TEST(MaskWriter, FaultsAreReported) {
    for (const char* bad : {"rect 1 0 0 1 1\n", "size 0 5\n", "size 4 4\nrect 300 0 0 1 1\n", "size 4 4\nblob 1\n",
                            "size 4 4\nsize 2 2\n", "size 4 4\nrect 1 0 0 1\n", ""})
        EXPECT_THROW(pack::CompileMaskPicture(bad, "bad"), pack::PackError) << bad;
}

}  // namespace
