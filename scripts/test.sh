#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs the whole suite through CTest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
jobs="${JOL_JOBS:-$(nproc)}"
cmake -S "$root" -B "$root/build-test" -DCMAKE_BUILD_TYPE=Debug -DJOL_SANITIZE=ON -DJOL_BUILD_TESTS=ON -DJOL_BUILD_BENCH=OFF
cmake --build "$root/build-test" -j "$jobs"
cd "$root/build-test"
ctest --output-on-failure -j "$jobs" "$@"
