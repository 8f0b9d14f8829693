/*
 * Checks a growable byte buffer and the save blocks that CData writes and reads with it. The
 * buffer tests fix how capacity rises in whole steps, what Release and Free leave behind, and that
 * a refused read touches nothing. The CData tests save one object, pass its bytes to a second
 * through SetBlock and load them there, also with a block that is too short or damaged.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "common/ByteBuffer.h"
#include "common/CData.h"

TEST(ByteBuffer, GrowsByWholeSteps) {
    ByteBuffer b(ByteBuffer::StepState);
    b.Reserve(1);
    EXPECT_EQ(b.capacity(), 1024);
    b.Append("x", 1);
    b.Reserve(1025);
    EXPECT_EQ(b.capacity(), 2048);

    ByteBuffer big(ByteBuffer::StepSaveImage);
    uint8_t chunk[70000] = {};
    big.Append(chunk, sizeof chunk);
    EXPECT_EQ(big.capacity(), 120000);
    EXPECT_EQ(big.size(), 70000);
}

TEST(ByteBuffer, ReleaseEndsUseAndFreeEmpties) {
    ByteBuffer b(ByteBuffer::StepSmall);
    b.AppendInt(7);
    // Release drops the bytes but keeps the capacity of 64, so the next append has to obtain
    // storage again. Free also sets the capacity to 0.
    b.Release();
    EXPECT_EQ(b.data(), nullptr);
    EXPECT_EQ(b.size(), 0);
    EXPECT_EQ(b.capacity(), 64);
    b.AppendInt(9);
    b.Free();
    EXPECT_EQ(b.data(), nullptr);
    EXPECT_EQ(b.capacity(), 0);
}

TEST(ByteBuffer, ReadAtIsGuarded) {
    ByteBuffer b;
    char out[8] = {'z'};
    EXPECT_EQ(b.ReadAt(out, 0, 0), 0);  // an empty buffer answers 0 even for 0 bytes
    b.Append("abcdef", 6);
    EXPECT_EQ(b.ReadAt(out, 2, 4), 1);
    EXPECT_EQ(std::string(out, 4), "cdef");
    out[0] = 'z';
    // Bytes 3 to 6 are asked for, but the last one is 5. The read is refused as a whole, without
    // copying the three bytes that exist.
    EXPECT_EQ(b.ReadAt(out, 3, 4), 0);
    EXPECT_EQ(out[0], 'z');
    EXPECT_EQ(b.ReadAt(out, -1, 2), 0);
}

TEST(ByteBuffer, AppendFileTakesEveryByte) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // The zero in the middle would end a text read early, so it shows that bytes are counted.
    std::fwrite("\x01\x02\x00\x04\x05", 1, 5, f);
    std::rewind(f);
    ByteBuffer b(ByteBuffer::StepGlobal);
    b.AppendFile(f);
    std::fclose(f);
    ASSERT_EQ(b.size(), 5);
    EXPECT_EQ(b.capacity(), 256);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b.data()), 5), std::string("\x01\x02\x00\x04\x05", 5));
}

namespace {
// LoadState must read the fields in the order SaveState wrote them, because the block carries no
// names or tags.
struct ThreeInts : CData {
    int32_t a = 0, b = 0, c = 0;
    std::string name;
    void SaveState() override {
        BeginWrite();
        WriteInt(a);
        WriteInt(b);
        WriteText(name);
        WriteInt(c);
    }
    void LoadState() override {
        BeginRead();
        ReadInt(a);
        ReadInt(b);
        ReadText(name);
        ReadInt(c);
    }
};
}  // namespace

TEST(CData, RoundTripAndShortBlock) {
    ThreeInts x;
    x.a = 1, x.b = -2, x.c = 3, x.name = "ab";
    x.SaveState();
    // The text takes a 4-byte count and its 2 characters, which makes 18 bytes in all.
    EXPECT_EQ(x.WriteTotal(), 4 + 4 + 4 + 2 + 4);

    ThreeInts y;
    y.c = 99;
    // A block 4 bytes short leaves the last field as it was.
    y.SetBlock(x.Buffer().data(), x.WriteTotal() - 4);
    y.LoadState();
    EXPECT_EQ(y.a, 1);
    EXPECT_EQ(y.b, -2);
    EXPECT_EQ(y.name, "ab");
    EXPECT_EQ(y.c, 99);
    // The cursor advances even for the field that could not be read: it ends at 18 although the
    // block held 14 bytes.
    EXPECT_EQ(y.ReadCursor(), x.WriteTotal());
}

TEST(CData, DamagedTextCountKeepsTheText) {
    ThreeInts y;
    y.name = "keep";
    ByteBuffer block;
    block.AppendInt(1);
    block.AppendInt(2);
    block.AppendInt(0x7FFFFFF0);  // a text count far beyond the block
    y.SetBlock(block.data(), block.size());
    y.LoadState();
    EXPECT_EQ(y.b, 2);
    EXPECT_EQ(y.name, "keep");
}
