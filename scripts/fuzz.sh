#!/usr/bin/env bash
# Coverage-guided fuzzing of every reader of outside input, with clang's libFuzzer (and ASan and
# UBSan). Builds the game's fuzz targets into build-fuzz/ (or $ORIN_FUZZ_BUILD_DIR), then runs
# each target for a set time, one after the other or side by side.
#
#   scripts/fuzz.sh [--seconds S] [--jobs J] [target ...]
#
# S: seconds per target (default 600). J: targets run at once (default 1; the machine may be
# shared). Targets: save_loader prefs_parser remote_config_parser layout_parser data_files (all
# when none is named). Each target starts from its seed corpus (tests/fuzz/corpus/<target>/ and
# the data/ files listed in CMakeLists.txt) and keeps what it finds in build-fuzz/corpus/<target>/.
# A finding is written as build-fuzz/findings/<target>/crash-*; replay it with
#   build-fuzz/fuzz_<target> FILE        (or the ordinary build's fuzz_<target> FILE)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORIN_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds=600 jobs=1 targets=()
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) seconds="$2"; shift 2 ;;
        --jobs) jobs="$2"; shift 2 ;;
        -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
        *) targets+=("$1"); shift ;;
    esac
done
[ ${#targets[@]} -gt 0 ] || targets=(save_loader prefs_parser remote_config_parser layout_parser data_files)
command -v clang++ >/dev/null || { echo "fuzz.sh: clang is needed (apt-get install clang)" >&2; exit 2; }

generator=()
if command -v ninja >/dev/null 2>&1 && [ ! -f "$build/Makefile" ]; then generator=(-G Ninja); fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG -g" -DORIN_LIBFUZZER=ON -DORIN_BUILD_TESTS=OFF \
    -DORIN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"${ORIN_FUZZ_BUILD_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

# The seed folders and files of a target, as CMakeLists.txt lists them.
seeds_of() {
    sed -n "/^set(ORIN_FUZZ_SEEDS_$1 /,/)/p" "$root/CMakeLists.txt" | tr ' ()' '\n\n\n' |
        grep '^\${CMAKE_SOURCE_DIR}' | sed "s|\${CMAKE_SOURCE_DIR}|$root|"
}

export ALSOFT_DRIVERS=null LP_NUM_THREADS=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"
run_one() {
    local t="$1" corpus="$build/corpus/$1" findings="$build/findings/$1" seeds=()
    mkdir -p "$corpus" "$findings"
    # libFuzzer reads corpus folders only: single seed files go into the working corpus.
    while read -r s; do
        if [ -d "$s" ]; then seeds+=("$s"); else cp -f "$s" "$corpus/"; fi
    done < <(seeds_of "$t")
    echo "fuzz.sh: $t for $seconds s"
    (cd "$findings" && "$build/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
        -max_len=65536 -print_final_stats=1 "$corpus" "${seeds[@]}" >"$findings/log.txt" 2>&1)
    local rc=$?
    grep -E "^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)" "$findings/log.txt" |
        sed "s/^/fuzz.sh: $t /"
    if [ $rc -ne 0 ]; then echo "fuzz.sh: $t FOUND A FAILURE (see $findings/log.txt)"; return 1; fi
    echo "fuzz.sh: $t ran $seconds s with no finding"
}
status=0 running=0
for t in "${targets[@]}"; do
    run_one "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then wait -n || status=1; running=$((running - 1)); fi
done
while [ "$running" -gt 0 ]; do wait -n || status=1; running=$((running - 1)); done
exit $status
