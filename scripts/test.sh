#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs the whole suite through CTest.
# Arguments go to ctest. JOL_JOBS sets the parallel jobs (default: all cores),
# JOL_BUILD_DIR the build folder (default build-test), JOL_TEST_STEP=build|test runs one half
# (scripts/ci-time.sh times them apart). With JOL_TIME_LOG set, each part's wall, user and
# system seconds are appended to that file, one line per part.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${JOL_JOBS:-$(nproc)}"
build="${JOL_BUILD_DIR:-$root/build-test}"
step="${JOL_TEST_STEP:-all}"
fuzz="${JOL_FUZZ_CI:-1}"
# The fuzz seeds are written by this build's generator: the fuzz build need not build its own.
export JOL_FUZZ_GEN="$build/tools/jolgen/jol-gen"

# timed NAME COMMAND...: runs the command; with JOL_TIME_LOG, appends "NAME wall user system".
timed() {
  local name="$1"
  shift
  if [ -z "${JOL_TIME_LOG:-}" ]; then
    "$@"
    return
  fi
  local TIMEFORMAT="$name %R %U %S"
  { time "$@" 2>&3 3>&-; } 3>&2 2>>"$JOL_TIME_LOG"
}

if [ "$step" != test ]; then
  bash "$root/scripts/install-deps.sh"
  # Ninja for a new build folder; a folder made earlier keeps its generator.
  gen=()
  if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    gen=(-G Ninja)
  fi
  timed configure cmake -S "$root" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug -DJOL_SANITIZE=ON \
        -DJOL_BUILD_TESTS=ON -DJOL_BUILD_BENCH=OFF
  timed build cmake --build "$build" -j "$jobs"
fi
if [ "$step" != build ]; then
  status=0
  fuzz_pid=""
  if [ "$fuzz" = 1 ]; then
    # The fuzz targets are built, then run side by side, beside the suite: a third of the
    # suite's time its tests wait for their servers, windows and threads, and the cores would
    # idle. The build runs at a lower priority, so that it takes the cores only while the tests
    # leave them; the runs keep the normal one, as their hang limit is a time. A failed build or
    # a finding fails the command once the suite is done; the summary is printed then.
    fuzz_log="$build/fuzz-ci.log"
    (
      JOL_JOBS="$jobs" JOL_FUZZ_STEP=build timed fuzz-build nice -n 10 bash "$root/scripts/fuzz-all.sh" --ci
      JOL_FUZZ_STEP=run timed fuzz-runs bash "$root/scripts/fuzz-all.sh" --ci
    ) >"$fuzz_log" 2>&1 &
    fuzz_pid=$!
  fi
  ctest_log="$build/ctest-summary.log"
  (cd "$build" && timed ctest ctest --output-on-failure -j "$jobs" "$@") 2>&1 | tee "$ctest_log" \
    || status=$?
  if [ -n "$fuzz_pid" ]; then
    wait "$fuzz_pid" || { [ "$status" != 0 ] || status=1; }
    echo
    echo "Fuzz targets (scripts/fuzz-all.sh --ci):"
    cat "$fuzz_log"
    # CTest's summary again, so that it closes the output.
    echo
    sed -n '/^[0-9]*% tests passed, /,$p' "$ctest_log"
  fi
  exit "$status"
fi
