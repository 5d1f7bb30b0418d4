#!/usr/bin/env bash
# Installs what is missing, builds the application, makes the demo runs and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
jobs="${JOL_JOBS:-$(nproc)}"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJOL_BUILD_TESTS=OFF
cmake --build "$root/build" -j "$jobs"
demo="$root/demo-runs"
if [ -x "$root/build/tools/jolgen/jol-gen" ]; then
  "$root/build/tools/jolgen/jol-gen" demo --out "$demo"
  # Point the runs browser at the demo runs on a first start (an existing store is kept).
  conf="${XDG_CONFIG_HOME:-$HOME/.config}/JOL-Tech/JOL-Telemetry.conf"
  if [ ! -e "$conf" ]; then
    mkdir -p "$(dirname "$conf")"
    printf '[General]\nDefaultFileBrowserRootPath=%s\n' "$demo" > "$conf"
  fi
fi
app="$root/build/SourceCode/jol-telemetry"
# Unless JOL_UNIT_URL names a unit, a simulated one serves the demo runs on 127.0.0.1 for as
# long as the application runs, so the device window never reaches for the real unit's address.
sim="$root/build/tools/unit-sim/unit-sim"
if [ -z "${JOL_UNIT_URL:-}" ] && [ -x "$sim" ]; then
  simlog="$(mktemp)"
  "$sim" --kind pro5 --port 0 --runs "$demo" > "$simlog" 2>&1 &
  simpid=$!
  trap 'kill "$simpid" 2>/dev/null; rm -f "$simlog"' EXIT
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
    exit $?
  fi
  kill "$simpid" 2>/dev/null || true
  echo "The simulated unit did not start; see $simlog" >&2
fi
exec "$app" "$@"
