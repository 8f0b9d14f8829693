/*
 * Maps short key texts to int members and fills those members from a byte text. Get, Set and
 * ApplyItem all search the one Keys table, whose member pointers lead to the values. Parse cuts
 * the text at its end bytes and passes each piece to ApplyItem, which adds to the value already
 * held, so repeated items or a second Parse accumulate unless a 250 byte resets the value.
 */
#include "archives/SystemDefinitions.h"

#include <cstdint>
#include <cstring>

using D = SystemDefinitions;

const D::Key D::Keys[45] = {
    {"W:", &D::W},   {"H:", &D::H},   {"T:", &D::T},   {"C:", &D::C},   {"F:", &D::F},   {"N:", &D::N},
    {"X:", &D::X},   {"Y:", &D::Y},   {"AT:", &D::AT}, {"AL:", &D::AL}, {"AB:", &D::AB}, {"AR:", &D::AR},
    {"M:", &D::M},   {"FR:", &D::FR}, {"FG:", &D::FG}, {"FB:", &D::FB}, {"BR:", &D::BR}, {"BG:", &D::BG},
    {"BB:", &D::BB}, {"L:", &D::L},   {"P:", &D::P},   {"GV:", &D::GV}, {"NV:", &D::NV}, {"BV:", &D::BV},
    {"RC:", &D::RC}, {"NT:", &D::NT}, {"NL:", &D::NL}, {"NB:", &D::NB}, {"NR:", &D::NR}, {"NM:", &D::NM},
    {"GM:", &D::GM}, {"TC:", &D::TC}, {"TX:", &D::TX}, {"TY:", &D::TY}, {"NC:", &D::NC}, {"NX:", &D::NX},
    {"NY:", &D::NY}, {"VR:", &D::VR}, {"WH:", &D::WH}, {"QS:", &D::QS}, {"BS:", &D::BS}, {"RE:", &D::RE},
    {"AV:", &D::AV}, {"S:", &D::S},   {"US:", &D::US},
};

int32_t D::Get(const char* key) const {
    for (const Key& k : Keys)
        if (std::strcmp(k.text, key) == 0) return this->*k.value;
    return 0;
}

void D::Set(const char* key, int32_t value) {
    for (const Key& k : Keys)
        if (std::strcmp(k.text, key) == 0) this->*k.value = value;
}

namespace {
constexpr uint8_t kItemEnd = 0xC9;

void ApplyItem(D& defs, const uint8_t* item, size_t n) {
    for (const D::Key& key : D::Keys) {
        size_t k = std::strlen(key.text);
        // The colon is part of the key, so "N:" does not match an item that starts with "NV:". An
        // item shorter than the key, even an empty one, is passed over.
        if (n < k || std::memcmp(item, key.text, k) != 0) continue;
        int32_t& value = defs.*key.value;
        if (n == k) {
            // A later item for the same key adds to this -1: a value byte of 10 then gives 9.
            value = -1;
            return;
        }
        for (size_t i = k; i < n; ++i) {
            if (item[i] <= 200)
                value = value > INT32_MAX - 200 ? INT32_MAX : value + item[i];
            else if (item[i] == 250)
                value = 0;
        }
        return;
    }
}
}  // namespace

void D::Parse(const uint8_t* text, size_t length) {
    size_t start = 1;
    for (size_t i = 1; i < length; ++i) {
        if (text[i] != kItemEnd) continue;
        ApplyItem(*this, text + start, i - start);
        start = i + 1;
    }
}
