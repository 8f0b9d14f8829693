/*
 * Compresses a byte buffer greedily into an LZSS stream. At each position the finder's longest
 * earlier match goes out as a two-byte item, or else the byte itself as a literal, and the
 * positions just covered are then entered in the finder. The search has to come before that entry,
 * so that a match refers only to earlier bytes. With literalOnly the finder is skipped and only
 * flag bytes are added.
 */
#include "tools/packlib/LzssPacker.h"

#include <algorithm>
#include <utility>

namespace pack {

namespace {
constexpr size_t kRing = 4096;
constexpr size_t kStart = 4078;
// At distance 4096 the source would share its ring position with the byte about to be written, so
// matches stop one short.
constexpr size_t kMaxDistance = kRing - 1;
constexpr size_t kMinMatch = 3;
constexpr size_t kMaxMatch = 18;
constexpr int kChainDepth = 256;
constexpr size_t kHashBits = 14;

size_t Hash(const uint8_t* p) {
    uint32_t v = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    return (v * 2654435761u) >> (32 - kHashBits);
}

// Collects items eight to a flag byte.
class ItemWriter {
public:
    explicit ItemWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Literal(uint8_t b) {
        Begin();
        out_[flagAt_] |= uint8_t(1u << count_);
        out_.push_back(b);
        ++count_;
    }
    void Match(size_t ringPos, size_t len) {
        Begin();
        out_.push_back(uint8_t(ringPos & 0xFF));
        // Ring position 0xABC with length 5 gives the bytes 0xBC and 0xA2.
        out_.push_back(uint8_t(((ringPos >> 4) & 0xF0) | (len - kMinMatch)));
        ++count_;
    }

private:
    void Begin() {
        // count_ starts at 8, so the first item opens a flag byte and empty input writes none.
        if (count_ < 8) return;
        flagAt_ = out_.size();
        out_.push_back(0);
        count_ = 0;
    }
    std::vector<uint8_t>& out_;
    // An index, since push_back may move the buffer.
    size_t flagAt_ = 0;
    int count_ = 8;
};

// Hash chains over the input: the longest earlier match within the window.
class MatchFinder {
public:
    explicit MatchFinder(const std::vector<uint8_t>& in) : in_(in), head_(size_t(1) << kHashBits, -1), prev_(in.size(), -1) {}

    void Insert(size_t pos) {
        if (in_.size() - pos < kMinMatch) return;
        size_t h = Hash(&in_[pos]);
        prev_[pos] = head_[h];
        head_[h] = int64_t(pos);
    }

    // The best (distance, length) at pos; length 0 when none.
    std::pair<size_t, size_t> Find(size_t pos) const {
        size_t best = 0, bestDistance = 0;
        if (in_.size() - pos < kMinMatch) return {0, 0};
        size_t limit = std::min(kMaxMatch, in_.size() - pos);
        int depth = kChainDepth;
        // Chains run from newest to oldest, so the nearest match wins a tie and distances only
        // grow; the first one too far ends the search.
        for (int64_t cand = head_[Hash(&in_[pos])]; cand >= 0 && depth-- > 0; cand = prev_[size_t(cand)]) {
            size_t distance = pos - size_t(cand);
            if (distance > kMaxDistance) break;
            size_t len = 0;
            // Overlapping matches read bytes the decoder has just produced.
            while (len < limit && in_[size_t(cand) + len] == in_[pos + len]) ++len;
            if (len > best) {
                best = len;
                bestDistance = distance;
                if (len == limit) break;
            }
        }
        return {bestDistance, best >= kMinMatch ? best : 0};
    }

private:
    const std::vector<uint8_t>& in_;
    std::vector<int64_t> head_;
    std::vector<int64_t> prev_;
};
}  // namespace

std::vector<uint8_t> PackLzss(const std::vector<uint8_t>& bytes, bool literalOnly) {
    std::vector<uint8_t> out;
    out.reserve(bytes.size() + bytes.size() / 8 + 1);
    ItemWriter items(out);
    if (literalOnly) {
        for (uint8_t b : bytes) items.Literal(b);
        return out;
    }
    MatchFinder finder(bytes);
    size_t pos = 0;
    while (pos < bytes.size()) {
        auto [distance, len] = finder.Find(pos);
        if (len == 0) {
            items.Literal(bytes[pos]);
            finder.Insert(pos++);
            continue;
        }
        // With pos 20 and distance 1 this is 4097 & 4095, ring position 1.
        items.Match((kStart + pos - distance) & (kRing - 1), len);
        for (size_t k = 0; k < len; ++k) finder.Insert(pos + k);
        pos += len;
    }
    return out;
}

}  // namespace pack
