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
exec "$root/build/SourceCode/jol-telemetry" "$@"
