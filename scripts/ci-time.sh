#!/usr/bin/env bash
# Times the README's test command as a cold two-core CI machine runs it: an empty build
# folder, an empty compiler cache, two cores (taskset, -j2). Prints the build and the test
# minutes, wall and CPU (user + system; CPU time varies less when the machine is busy).
#   scripts/ci-time.sh [source-dir]     default: this repository
# JOL_CI_CORES picks the cores (default 0,1), JOL_CI_WORK the scratch folder (default a new
# folder under /tmp). The private cache leaves the shared ~/.cache/ccache untouched, and the fuzz
# targets' clang build is made in the scratch folder too, as cold as the test build.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
src="$(cd "${1:-$here}" && pwd)"
cores="${JOL_CI_CORES:-0,1}"
jobs="$(( $(tr -cd ',' <<<"$cores" | wc -c) + 1 ))"
work="${JOL_CI_WORK:-$(mktemp -d "${TMPDIR:-/tmp}/jol-ci-time.XXXXXX")}"
mkdir -p "$work"
work="$(cd "$work" && pwd)"
build="$work/build-test"
fuzz_build="$work/build-fuzz"
rm -rf "$build" "$fuzz_build" "$work/ccache" "$work/parts"
mkdir -p "$work/ccache"
unset CCACHE_BASEDIR
export CCACHE_DIR="$work/ccache" CCACHE_MAXSIZE=20G
export JOL_BUILD_DIR="$build" JOL_FUZZ_BUILD_DIR="$fuzz_build" JOL_JOBS="$jobs"
# Each part of the test command (configure, build, fuzz build, fuzz runs, ctest) times itself here.
export JOL_TIME_LOG="$work/parts"
bash "$src/scripts/install-deps.sh"

TIMEFORMAT='%R %U %S'
load_start="$(cut -d' ' -f1-3 /proc/loadavg)"
pin=(taskset -c "$cores")
if ! { time JOL_TEST_STEP=build "${pin[@]}" bash "$src/scripts/test.sh" >"$work/build.log" 2>&1 ; } 2>"$work/time.build"; then
  tail -40 "$work/build.log"
  echo "build failed; log: $work/build.log"
  exit 1
fi
status=0
{ time JOL_TEST_STEP=test "${pin[@]}" bash "$src/scripts/test.sh" >"$work/test.log" 2>&1 ; } 2>"$work/time.test" || status=$?
grep -E "tests passed|tests failed" "$work/test.log" | tail -1 || tail -20 "$work/test.log"

read -r br bu bs <"$work/time.build"
read -r tr tu ts <"$work/time.test"
# On a busy machine the wall time says more about the neighbours than about the build; the
# CPU time spread over the cores is what an idle machine of that many cores would take.
awk -v br="$br" -v bu="$bu" -v bs="$bs" -v tr="$tr" -v tu="$tu" -v ts="$ts" -v c="$cores" -v j="$jobs" 'BEGIN {
  printf "cores %s, empty build folder and compiler cache\n", c
  printf "build: %5.1f min wall, %5.1f min CPU (user %.1f + system %.1f)\n", br/60, (bu+bs)/60, bu/60, bs/60
  printf "tests: %5.1f min wall, %5.1f min CPU (user %.1f + system %.1f)\n", tr/60, (tu+ts)/60, tu/60, ts/60
  printf "total: %5.1f min wall; CPU / %d cores: build %.1f + tests %.1f = %.1f min\n", (br+tr)/60, j, (bu+bs)/60/j, (tu+ts)/60/j, (bu+bs+tu+ts)/60/j }'
# The parts; the fuzz build and runs go beside CTest, so the test step's wall time is less than
# their sum.
awk '{ printf "  %-11s %5.1f min wall, %5.1f min CPU (user %.1f + system %.1f)\n", $1, $2/60, ($3+$4)/60, $3/60, $4/60 }' "$JOL_TIME_LOG"
echo "load average at the start: $load_start, at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
echo "logs: $work"
exit "$status"
