#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "archives/CPicture.h"

// Decoded pictures by number, each counted by use. The cache holds a share
// of every picture it keeps; whatever shows a picture holds its own share,
// so dropping a picture from the cache (a release, a reset) empties the slot
// and makes the next load read it again while every holder keeps a valid
// picture.
class PictureCache {
public:
    // Reads picture n's entry into bytes (after choosing an override); false
    // when there is nothing to read.
    using EntryReader = std::function<bool(std::vector<uint8_t>& bytes)>;

    // One empty slot for each number 0 .. count - 1.
    void CreateSlots(int32_t count);

    // 0 when the picture was cached already (it moves to x, y and gains a
    // use) or cannot be loaded; 1 when it was read and decoded now, with
    // one use. numberCount is the number of picture entries.
    int Load(int32_t n, int32_t x, int32_t y, int32_t numberCount, const EntryReader& read);

    // The picture under n or null; creates an empty slot when there was none.
    PicturePtr Get(int32_t n);
    // The picture under n or null, without creating a slot.
    PicturePtr Find(int32_t n) const;
    // Stores picture under n (a picture there before is dropped by the cache
    // but stays valid for its holders).
    void Set(int32_t n, PicturePtr picture);
    // Drops picture n at once, whatever its use count.
    void Release(int32_t n);
    // Takes uses away from picture n and drops it when none are left.
    void ReleaseUses(int32_t n, int32_t uses);
    // Drops every picture; the slots stay, empty.
    void Clear();

    size_t SlotCount() const { return slots_.size(); }
    // Calls visit(number, picture) for every cached picture, in ascending number.
    template <typename Visit>
    void ForEachPicture(Visit visit) const {
        for (const auto& [n, picture] : slots_)
            if (picture) visit(n, *picture);
    }
    size_t PictureCount() const;

private:
    std::map<int32_t, PicturePtr> slots_;
};

// For pictures the last matching override wins: the index of the last entry
// of overrides (kind letter, target number; in index order) whose kind is
// kind and whose target is n; -1 when none matches.
int32_t LastMatchingOverride(const std::vector<std::pair<char, int32_t>>& overrides, char kind, int32_t n);
