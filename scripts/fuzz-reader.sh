#!/usr/bin/env bash
# Coverage-guided fuzzing of the run-file reader with clang's libFuzzer, under AddressSanitizer
# and UndefinedBehaviorSanitizer, for a given time:
#     bash scripts/fuzz-reader.sh [SECONDS] [extra libFuzzer options]
# (default 300 s). Builds its own clang configuration in build-fuzz/ (the one fuzz-all.sh
# builds), seeds the corpus with one file of every jol-gen kind (the first byte of each input
# chooses the suffix and whether it is read as the comparison run). Everything it keeps is in
# build-fuzz/reader/, a folder fuzz-all.sh never touches, as this script touches none of
# fuzz-all.sh's: its seeds in reader/seeds, what libFuzzer finds in reader/corpus; a crash,
# leak or hang leaves its input in reader/artifacts.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-300}"
shift || true
bash "$root/scripts/install-deps.sh"
jobs="${JOL_JOBS:-$(nproc)}"
build="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DJOL_SANITIZE=ON -DJOL_BUILD_TESTS=ON -DJOL_BUILD_BENCH=OFF -DJOL_BUILD_FUZZER=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link"
cmake --build "$build" -j "$jobs" --target jol-fuzz-reader jol-gen

# Seeds: every kind jol-gen knows, short, prefixed with the byte of its suffix.
own="$build/reader"
seeds="$own/seeds"
corpus="$own/corpus"
artifacts="$own/artifacts"
rm -rf "$seeds"
mkdir -p "$seeds/kinds" "$corpus" "$artifacts"
"$build/tools/jolgen/jol-gen" all --out "$seeds/kinds" --samples 60 --quiet
for file in "$seeds/kinds"/*; do
    name="$(basename "$file")"
    case "$name" in
        *.jolOpen) suffix=1 ;;
        *.jolV) suffix=2 ;;
        *.chr) suffix=3 ;;
        *) suffix=0 ;;
    esac
    # Bit 2 of the first byte: read as the comparison run.
    for selector in "$suffix" "$((suffix | 4))"; do
        { printf "\\x$(printf '%02x' "$selector")"; cat "$file"; } > "$seeds/$name.$selector"
    done
done
rm -rf "$seeds/kinds"

export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software TZ=UTC LC_ALL=C
export HOME="$own/home" XDG_CONFIG_HOME="$own/home/config" XDG_DATA_HOME="$own/home/data" \
    XDG_CACHE_HOME="$own/home/cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
# The whole pipeline runs the interface's QML engine, whose JavaScript heap the leak check does
# not scan (tests/fuzz/lsan-template.supp): allocations are traced frame by frame through Qt's
# own code, which keeps no frame pointers, so that the suppressions see Qt's frames.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1:fast_unwind_on_malloc=0:malloc_context_size=64}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/fuzz/lsan-template.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# libFuzzer looks at -max_total_time only once it has replayed its inputs, and each input here
# runs the whole pipeline: a corpus grown over earlier runs is cut short at the given time
# (SIGINT, which libFuzzer ends as "interrupted", exit 72) instead of running past it.
status=0
timeout --preserve-status --signal=INT --kill-after=60 "$((seconds + 10))" \
    "$build/tests/fuzz/jol-fuzz-reader" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 \
    -max_len=65536 -artifact_prefix="$artifacts/" "$@" "$corpus" "$seeds" || status=$?
[ "$status" = 0 ] || [ "$status" = 72 ] || exit "$status"
