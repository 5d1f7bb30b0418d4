#!/usr/bin/env bash
# Coverage-guided fuzzing of every format the program reads from outside, one libFuzzer target
# per format family, under AddressSanitizer (leak detection on) and UndefinedBehaviorSanitizer:
#     bash scripts/fuzz-all.sh SECONDS [TARGET...]   every target (or the ones named) for SECONDS each
#     bash scripts/fuzz-all.sh --ci [TARGET...]      each over its seeds plus a fixed number of
#                                                    mutations (-runs, -seed=1), as CI does
# Targets: runheader runmodes opencsv lapfile leverage template unit update settings. Builds its own
# clang configuration in build-fuzz/ (JOL_FUZZ_BUILD_DIR), only the libraries the targets
# link. Each target keeps what it finds in build-fuzz/corpus/TARGET; a crash, leak or hang
# leaves its input in build-fuzz/artifacts/TARGET/. Prints executions, edges and findings per
# target and exits non-zero when any target found something. JOL_JOBS sets the build's jobs
# and how many targets run at once (default: the cores);
# JOL_FUZZ_STEP=build|run does one half (scripts/test.sh builds with the test configuration
# and runs after the suite).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="${1:-300}"
shift || true
ci=0
if [ "$mode" = --ci ]; then
    ci=1
elif ! [[ "$mode" =~ ^[0-9]+$ ]]; then
    echo "usage: fuzz-all.sh SECONDS|--ci [TARGET...]" >&2
    exit 2
fi
all=(runheader runmodes opencsv lapfile leverage template unit update settings)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
jobs="${JOL_JOBS:-$(nproc)}"
step="${JOL_FUZZ_STEP:-all}"
build="${JOL_FUZZ_BUILD_DIR:-$root/build-fuzz}"
# The generator that writes the run seeds: JOL_FUZZ_GEN names one already built (the test
# command hands over its own, whose files are the same bytes), else this folder builds its own.
jolgen="${JOL_FUZZ_GEN:-}"
gen_target=()
if [ -z "$jolgen" ] || [ ! -x "$jolgen" ]; then
    jolgen="$build/tools/jolgen/jol-gen"
    gen_target=(jol-gen)
fi
fuzz="$root/tests/fuzz"

if [ "$step" != run ]; then
    bash "$root/scripts/install-deps.sh"
    gen=()
    if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then
        gen=(-G Ninja)
    fi
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug \
        -DJOL_SANITIZE=ON -DJOL_BUILD_TESTS=ON -DJOL_BUILD_BENCH=OFF -DJOL_BUILD_FUZZER=ON \
        -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
    cmake --build "$build" -j "$jobs" --target jol-fuzz-all "${gen_target[@]}"
fi
[ "$step" != build ] || exit 0

# Seeds: the generator's kinds for the run files (short ones, and long ones past 4,096 records
# for the parallel scan of a data section), the small valid files under tests/fuzz/seeds for
# the other formats. The first byte of a run-mode input chooses the suffix (0 .jol, 1 .jolV,
# 2 .chr); the header target takes files as they are.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds/kinds" "$seeds/long" "$seeds/runheader" "$seeds/runmodes" "$seeds/opencsv"
"$jolgen" all --out "$seeds/kinds" --samples 60 --quiet
for kind in v3-mtb v2-car pro8 calderun chr-v11 open-v3; do
    "$jolgen" "$kind" --out "$seeds/long/$kind" --samples 4300 --signal ride --quiet
done
for file in "$seeds/kinds"/* "$seeds/long"/*; do
    name="$(basename "$file")"
    case "$name" in
        *.jolOpen) cp "$file" "$seeds/opencsv/$(basename "$(dirname "$file")")-$name"; continue ;;
        *.jolV) selector=1 ;;
        *.chr) selector=2 ;;
        *) selector=0 ;;
    esac
    { printf "\\x$(printf '%02x' "$selector")"; cat "$file"; } > "$seeds/runmodes/$(basename "$(dirname "$file")")-$name"
    head -c 4096 "$file" > "$seeds/runheader/$name"
done
for target in lapfile leverage template unit update settings; do
    mkdir -p "$seeds/$target"
    cp "$fuzz/seeds/$target"/* "$seeds/$target/"
done
# The program's default template as a seed, its inline pictures cut to a few bytes: a load keeps
# pictures as Base64 without decoding them, and 76 KB of picture text would make every input
# of the target eight times longer to parse for no other path.
sed -E 's/picture="[A-Za-z0-9+\/=]{64,}"/picture="iVBORw0KGgo="/g' \
    "$root/Resources/JOL-Telemetry-Default-Template.xml" > "$seeds/template/default.xml"

# Per target: longest input, mutations in CI, options. A settings input is the file checked line
# by line and then read by Qt's reader into the settings, about a millisecond; CI takes 10,000
# mutations, some ten seconds.
declare -A maxlen=([runheader]=8192 [runmodes]=262144 [opencsv]=262144 [lapfile]=4096 [leverage]=4096
                   [template]=32768 [unit]=16384 [update]=4096 [settings]=4096)
declare -A ciruns=([runheader]=10000 [runmodes]=2000 [opencsv]=600 [lapfile]=20000 [leverage]=5000
                   [template]=5000 [unit]=20000 [update]=20000 [settings]=10000)
declare -A dict=([runheader]=run [runmodes]=run [opencsv]=run [lapfile]=lapfile [leverage]=leverage
                 [template]=template [unit]=unit [update]=update [settings]=settings)

export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software TZ=UTC LC_ALL=C
# A short quarantine (as the test suite has): freed blocks are reused sooner, where a deep one
# maps fresh memory for most allocations of an input; a use after free of the last 16 MB freed
# is still caught.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1:quarantine_size_mb=16:malloc_context_size=10}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$fuzz/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

for target in "${targets[@]}"; do
    if [ ! -x "$build/tests/fuzz/jol-fuzz-$target" ]; then
        echo "no such target: $target" >&2
        exit 2
    fi
done

# run_target TARGET: fuzzes one target; leaves its summary line in logs/TARGET.summary, and
# what it found in logs/TARGET.failed. Always succeeds: the caller reads the files.
run_target() {
    local target="$1"
    local binary="$build/tests/fuzz/jol-fuzz-$target"
    local artifacts="$build/artifacts/$target"
    local log="$build/logs/$target.log"
    local corpus limits before
    mkdir -p "$artifacts"
    rm -f "$build/logs/$target.summary" "$build/logs/$target.failed"
    before="$(find "$artifacts" -type f | wc -l)"
    # Each target has its own home: targets run side by side, and one that writes settings
    # must not change what another reads.
    local home="$build/home/$target"
    mkdir -p "$home/config" "$home/data" "$home/cache" "$home/runtime"
    chmod 700 "$home/runtime"
    if [ "$ci" = 1 ]; then
        # A fresh corpus each time: the same seeds and mutations on every run.
        corpus="$build/ci-corpus/$target"
        rm -rf "$corpus"
        limits=(-runs="${ciruns[$target]}" -seed=1)
    else
        corpus="$build/corpus/$target"
        limits=(-max_total_time="$mode")
    fi
    mkdir -p "$corpus"
    # The lap file and update feed readers parse JSON with Qt's parser inside the product's own
    # code, and that parser leaks on repeated keys (tests/fuzz/lsan.supp): their allocations are
    # traced frame by frame through Qt's own code, which keeps no frame pointers, so that the
    # suppression sees Qt's frames. That tracing costs more than the parse: the unit, template and
    # settings targets leave Qt's part out of the leak check instead (fuzzsupport::leakCheckOff).
    local asan="$ASAN_OPTIONS"
    case "$target" in lapfile|update) asan="$asan:fast_unwind_on_malloc=0:malloc_context_size=64" ;; esac
    local lsan="$LSAN_OPTIONS"
    [ "$target" != template ] || lsan="${lsan//lsan.supp/lsan-template.supp}"
    local status=0
    HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    XDG_RUNTIME_DIR="$home/runtime" ASAN_OPTIONS="$asan" LSAN_OPTIONS="$lsan" \
        "$binary" "${limits[@]}" -max_len="${maxlen[$target]}" -timeout=30 -rss_limit_mb=4096 \
        -dict="$fuzz/dict/${dict[$target]}.dict" -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$corpus" "$seeds/$target" >"$log" 2>&1 || status=$?
    local execs speed edges findings
    # -a: an input echoed into the log makes grep take it for binary and print no match.
    execs="$(grep -a -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)"
    speed="$(grep -a -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)"
    edges="$(grep -a -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)"
    findings=$(($(find "$artifacts" -type f | wc -l) - before))
    if [ "$status" != 0 ] || [ "$findings" != 0 ]; then
        {
            echo "== $target: exit $status, $findings finding(s); log $log"
            grep -a -m 20 -E 'ERROR|SUMMARY|runtime error|==[0-9]+==' "$log" || true
        } >"$build/logs/$target.failed"
    fi
    printf '%-10s %12s executions %8s exec/s %7s edges %3s findings\n' \
        "$target" "${execs:-?}" "${speed:-?}" "${edges:-?}" "$findings" >"$build/logs/$target.summary"
}

# The targets run side by side, up to one per job; the longest (settings) starts first, so that
# the others fill the remaining cores around it.
mkdir -p "$build/logs"
ordered=()
for target in "${targets[@]}"; do [ "$target" != settings ] || ordered+=("$target"); done
for target in "${targets[@]}"; do [ "$target" = settings ] || ordered+=("$target"); done
running=0
for target in "${ordered[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
    run_target "$target" &
    running=$((running + 1))
done
wait

failed=0
for target in "${targets[@]}"; do
    if [ -f "$build/logs/$target.failed" ]; then
        failed=1
        cat "$build/logs/$target.failed" >&2
    fi
done
for target in "${targets[@]}"; do
    cat "$build/logs/$target.summary" 2>/dev/null || echo "$target: no summary (the run did not end)"
    [ -f "$build/logs/$target.summary" ] || failed=1
done
exit "$failed"
