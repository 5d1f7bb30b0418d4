#!/usr/bin/env bash
# Builds the run and channel tests under ThreadSanitizer in their own folder (build-tsan) and
# runs them: the calculation tasks, the hand-over of their results to the GUI thread and the
# readers of the series on other threads. Not part of the test suite (a cold ThreadSanitizer
# build of the product does not fit CI's time limit next to the AddressSanitizer one).
# Arguments go to ctest. JOL_JOBS sets the parallel jobs (default: all cores), JOL_TSAN_DIR
# the build folder, JOL_TSAN_QT the prefix of a Qt built with -sanitize thread.
# Qt's locks, semaphores and futures wait on futexes that ThreadSanitizer does not see: against
# a Qt not built with it, every hand-over through a QMutex, a QFuture or a queued signal is
# reported as a race (a mutex-guarded header copy, a QtConcurrent result), so the reports mean
# something only with JOL_TSAN_QT set.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${JOL_JOBS:-$(nproc)}"
build="${JOL_TSAN_DIR:-$root/build-tsan}"
bash "$root/scripts/install-deps.sh"
qt=()
if [ -n "${JOL_TSAN_QT:-}" ]; then
  qt=("-DCMAKE_PREFIX_PATH=$JOL_TSAN_QT")
else
  echo "JOL_TSAN_QT is not set: Qt's own locks are invisible to ThreadSanitizer, expect reports at each of them" >&2
fi
gen=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then
  gen=(-G Ninja)
fi
cmake -S "$root" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug -DJOL_SANITIZE=OFF \
      -DJOL_BUILD_TESTS=ON -DJOL_BUILD_BENCH=OFF "${qt[@]}" \
      "-DCMAKE_CXX_FLAGS=-fsanitize=thread -fno-omit-frame-pointer -O1" \
      "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread" "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread"
targets=$(cmake --build "$build" --target help | sed -n 's/^\(\(run\|channels\)_tst_[a-z_]*\):.*/\1/p')
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" --target $targets
cd "$build"
# Qt itself is not instrumented: its own internals are left out of the reports.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/scripts/tsan.supp ${TSAN_OPTIONS:-}"
ctest --output-on-failure -j "$jobs" -L 'run|channels' "$@"
