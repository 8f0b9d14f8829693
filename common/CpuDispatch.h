#pragma once

// A function compiled for several instruction sets, the best one picked when
// the program loads. The pick runs through an ifunc resolver before any
// sanitizer's runtime has started; under ThreadSanitizer that crashes at
// load, so that build keeps the plain function.
#if defined(__SANITIZE_THREAD__)
#define VELAMOR_CLONES(...)
#else
#define VELAMOR_CLONES(...) __attribute__((target_clones(__VA_ARGS__)))
#endif
