#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs the whole suite through CTest.
# Arguments go to ctest. JOL_JOBS sets the parallel jobs (default: all cores),
# JOL_BUILD_DIR the build folder (default build-test), JOL_TEST_STEP=build|test runs one half
# (scripts/ci-time.sh times them apart).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${JOL_JOBS:-$(nproc)}"
build="${JOL_BUILD_DIR:-$root/build-test}"
step="${JOL_TEST_STEP:-all}"
fuzz="${JOL_FUZZ_CI:-1}"
if [ "$step" != test ]; then
  bash "$root/scripts/install-deps.sh"
  # Ninja for a new build folder; a folder made earlier keeps its generator.
  gen=()
  if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    gen=(-G Ninja)
  fi
  cmake -S "$root" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug -DJOL_SANITIZE=ON \
        -DJOL_BUILD_TESTS=ON -DJOL_BUILD_BENCH=OFF
  cmake --build "$build" -j "$jobs"
  if [ "$fuzz" = 1 ]; then
    JOL_JOBS="$jobs" JOL_FUZZ_STEP=build bash "$root/scripts/fuzz-all.sh" --ci
  fi
fi
if [ "$step" != build ]; then
  status=0
  # The fuzz targets first, so that CTest's summary closes the output.
  if [ "$fuzz" = 1 ]; then
    JOL_FUZZ_STEP=run bash "$root/scripts/fuzz-all.sh" --ci || status=1
  fi
  (cd "$build" && ctest --output-on-failure -j "$jobs" "$@") || status=$?
  exit "$status"
fi
