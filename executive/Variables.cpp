#include <climits>

#include "executive/MainExecutive.h"

// One variable number selects the store: negative numbers the seen flags
// (key -n), 0..NV the normal variables, the next GV the global ones (keys
// 1..GV), then the locals of the running call (keys 1..LocalCount). Numbers
// beyond name no store. The bounds are computed in 64 bits, so no sum of the
// counts overflows.
namespace {
struct Slot {
    std::map<int32_t, int32_t>* store = nullptr;
    int32_t key = 0;
};

Slot Locate(MainExecutive& m, int32_t number) {
    if (number < 0) {
        if (number == INT_MIN) return {};  // -n has no int32 key
        return {&m.Archives.FlagVariables, -number};
    }
    int64_t n = number;
    int64_t lastNormal = m.NV;
    int64_t lastGlobal = lastNormal + m.GV;
    if (n <= lastNormal) return {&m.NormalVariables, number};
    if (n <= lastGlobal) return {&m.GlobalVariables, int32_t(n - lastNormal)};
    if (m.LocalCount > 0 && n <= lastGlobal + m.LocalCount) return {&m.LocalVariables, int32_t(n - lastGlobal)};
    return {};
}
}  // namespace

void MainExecutive::SetVariable(int32_t number, int32_t value) {
    Slot slot = Locate(*this, number);
    if (slot.store) (*slot.store)[slot.key] = value;
}

int32_t MainExecutive::GetVariable(int32_t number) {
    Slot slot = Locate(*this, number);
    return slot.store ? (*slot.store)[slot.key] : 0;
}
