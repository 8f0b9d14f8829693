#!/usr/bin/env bash
# Builds Velamor and runs every test: once in a normal build, once with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

run() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600)
}

echo "== normal build =="
run build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELAMOR_BUILD_BENCH=ON
echo "== sanitizer build =="
run build-asan -DCMAKE_BUILD_TYPE=Debug -DVELAMOR_SANITIZE=ON -DVELAMOR_BUILD_BENCH=OFF
echo "== fuzz targets (libFuzzer) =="
if command -v clang++ >/dev/null; then
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELAMOR_FUZZ=ON
  cmake --build build-fuzz -j "$jobs" --target fuzz_targets
  (cd build-fuzz && ctest --output-on-failure -j "$jobs" --timeout 600)
else
  echo "clang++ is missing: the fuzz targets are skipped."
fi
