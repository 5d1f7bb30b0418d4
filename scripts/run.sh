#!/usr/bin/env bash
# One command from a fresh clone to the running application: installs the missing packages,
# builds, writes the demo runs, points a new settings store at them and starts the program.
# Every step skips what is already in place, so a later start only rebuilds what changed.
#
#   bash scripts/run.sh [program arguments]
#   bash scripts/run.sh --step NAME     one step alone: deps, build, demo, settings or start
#
# JOL_BUILD_DIR and JOL_DEMO_DIR move the build and the demo runs (defaults: build/ and
# demo-runs/ in the clone); JOL_JOBS limits the parallel build jobs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${JOL_BUILD_DIR:-$root/build}"
demo="${JOL_DEMO_DIR:-$root/demo-runs}"
jobs="${JOL_JOBS:-$(nproc)}"

# The steps of a start, in order; "start" follows them and hands the process to the program.
steps=(deps build demo settings)
# Targets a start needs, and the update feed's simulator for trying an update (README); the
# test suite is built by scripts/test.sh.
targets=(jol-telemetry jol-gen jol-settings unit-sim feed-server)

step_deps() {
  bash "$root/scripts/install-deps.sh"
}

step_build() {
  # Configured once; the build itself re-runs CMake when a CMakeLists.txt changed.
  if [ ! -f "$build/CMakeCache.txt" ]; then
    local generator=()
    command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
    cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJOL_BUILD_TESTS=OFF
  fi
  cmake --build "$build" -j "$jobs" --target "${targets[@]}"
}

step_demo() {
  # Written again only when the generator changed since the runs were written.
  local generator="$build/tools/jolgen/jol-gen" stamp="$demo/.jol-gen-stamp"
  if [ -f "$stamp" ] && [ ! "$generator" -nt "$stamp" ]; then
    return 0
  fi
  "$generator" demo --out "$demo"
  touch "$stamp"
}

step_settings() {
  # Through the program's own settings code, so the store is written as the program reads it;
  # a runs folder the user already chose is kept.
  "$build/tools/jol-settings/jol-settings" runs-root "$demo" --if-unset >/dev/null
}

step_start() {
  local app="$build/SourceCode/jol-telemetry" sim="$build/tools/unit-sim/unit-sim"
  # Unless JOL_UNIT_URL names a unit, a simulated one serves the demo runs on 127.0.0.1 for as
  # long as the application runs, so the device window never reaches for the real unit's address.
  if [ -z "${JOL_UNIT_URL:-}" ] && [ -x "$sim" ]; then
    local simlog
    simlog="$(mktemp)"
    "$sim" --kind pro5 --port 0 --runs "$demo" > "$simlog" 2>&1 &
    simpid=$!
    trap 'kill "$simpid" 2>/dev/null; rm -f "'"$simlog"'"' EXIT
    for _ in $(seq 100); do
      grep -q 'listening on' "$simlog" && break
      kill -0 "$simpid" 2>/dev/null || break
      sleep 0.1
    done
    JOL_UNIT_URL="$(sed -n 's/.*listening on \(http:[^ ]*\).*/\1/p' "$simlog" | head -n 1)"
    if [ -n "$JOL_UNIT_URL" ]; then
      export JOL_UNIT_URL
      echo "Simulated unit on $JOL_UNIT_URL"
      "$app" "$@"
      return $?
    fi
    kill "$simpid" 2>/dev/null || true
    echo "The simulated unit did not start; see $simlog" >&2
  fi
  exec "$app" "$@"
}

if [ "${1:-}" = "--step" ]; then
  case "${2:-}" in
    deps|build|demo|settings|start) step="$2"; shift 2; "step_$step" "$@"; exit $? ;;
    *) echo "usage: $0 --step deps|build|demo|settings|start" >&2; exit 2 ;;
  esac
fi

for step in "${steps[@]}"; do
  "step_$step"
done
step_start "$@"
