#pragma once
#include <stdexcept>
#include <string>

namespace pack {
// A fault in the sources being packed: where and what.
struct PackError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
}  // namespace pack
