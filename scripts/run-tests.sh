#!/usr/bin/env bash
# Builds Velamor and runs every test: once in a normal build, once with
# AddressSanitizer and UndefinedBehaviorSanitizer; the threaded parts' tests
# also once with ThreadSanitizer.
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
echo "== thread sanitizer build (sound workers, music, sound commands, platform) =="
# Only the test binaries of the threaded parts are built here. The music tests
# run as they are (each refill awaited) and their free-running-worker test
# once more on its own, so that the workers overlap every operation.
tsan_tests=(tests/sound/test_sound tests/music/test_music tests/soundcmds/test_soundcmds
            tests/sdlaudio/test_sdlaudio tests/platform_qt/test_platform_qt)
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELAMOR_TSAN=ON -DVELAMOR_BUILD_BENCH=OFF
cmake --build build-tsan -j "$jobs" --target test_sound test_music test_soundcmds test_sdlaudio test_platform_qt test_app
(
  cd build-tsan
  export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/../scripts/tsan.supp"
  for t in "${tsan_tests[@]}"; do
    echo "-- $t"
    SDL_AUDIODRIVER=dummy "./$t" --gtest_brief=1
  done
  ./tests/test_app --gtest_brief=1 --gtest_filter='QueueTest.*'
  for i in 1 2 3; do ./tests/music/test_music --gtest_brief=1 --gtest_filter='FreeWorkers*'; done
)

echo "== fuzz targets (libFuzzer) =="
if command -v clang++ >/dev/null; then
  cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build-fuzz -j "$jobs"
  (cd build-fuzz && ctest --output-on-failure -j "$jobs" --timeout 600)
else
  echo "clang++ is missing: the fuzz targets are skipped."
fi
