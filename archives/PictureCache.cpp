/*
 * Keeps pictures in a map of shared pointers, where a missing key and a null pointer both mean not
 * loaded. Load fills a slot and counts uses; ReleaseUses takes them back and empties the slot once
 * the count reaches zero. Emptying resets the cache's pointer but leaves the key.
 */
#include "archives/PictureCache.h"

void PictureCache::CreateSlots(int32_t count) {
    // try_emplace leaves a picture already stored under n in place.
    for (int32_t n = 0; n < count; ++n) slots_.try_emplace(n);
}

int PictureCache::Load(int32_t n, int32_t x, int32_t y, int32_t numberCount, const EntryReader& read) {
    auto it = slots_.find(n);
    // A picture numbered -1, as CPicture::Create leaves it, is no hit: a fresh read replaces it if
    // n is in range.
    if (it != slots_.end() && it->second && it->second->Number != -1) {
        CPicture& cached = *it->second;
        cached.X = x;
        cached.Y = y;
        cached.Rect.left = x;
        cached.Rect.top = y;
        cached.Rect.right = x + cached.Width;
        cached.Rect.bottom = y + cached.Height;
        ++cached.UseCount;
        return 0;
    }
    if (n < 0 || n >= numberCount) return 0;
    std::vector<uint8_t> bytes;
    if (!read(bytes)) return 0;
    PicturePtr picture = CPicture::New();
    picture->X = x;
    picture->Y = y;
    picture->Number = n;
    picture->LoadFromMemory(bytes.data(), bytes.size());
    ++picture->UseCount;
    slots_[n] = std::move(picture);
    return 1;
}

PicturePtr PictureCache::Get(int32_t n) { return slots_[n]; }

PicturePtr PictureCache::Find(int32_t n) const {
    auto it = slots_.find(n);
    return it == slots_.end() ? nullptr : it->second;
}

void PictureCache::Set(int32_t n, PicturePtr picture) { slots_[n] = std::move(picture); }

void PictureCache::Release(int32_t n) {
    auto it = slots_.find(n);
    if (it != slots_.end()) it->second.reset();
}

void PictureCache::ReleaseUses(int32_t n, int32_t uses) {
    auto it = slots_.find(n);
    if (it == slots_.end() || !it->second) return;
    it->second->UseCount -= uses;
    // A count of 3 less 2 uses stays cached; less 3 it goes. Releasing 0 uses also drops a picture
    // whose count is already 0.
    if (it->second->UseCount <= 0) it->second.reset();
}

void PictureCache::Clear() {
    for (auto& slot : slots_) slot.second.reset();
}

size_t PictureCache::PictureCount() const {
    size_t count = 0;
    for (const auto& slot : slots_) count += slot.second != nullptr;
    return count;
}

int32_t LastMatchingOverride(const std::vector<std::pair<char, int32_t>>& overrides, char kind, int32_t n) {
    int32_t found = -1;
    // No early exit: with matches at indexes 0 and 2 the result is 2.
    for (size_t i = 0; i < overrides.size(); ++i)
        if (overrides[i].first == kind && overrides[i].second == n) found = int32_t(i);
    return found;
}
