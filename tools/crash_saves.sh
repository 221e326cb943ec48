#!/usr/bin/env bash
# Crash injection: kills the game's save code with SIGKILL at random moments while it writes the
# save file and the preferences, over and over, and checks after every kill that the next launch
# would find a save that loads, matches its hash and holds at least the progress last reported
# as saved, and preferences that read. Every tenth round kills the game itself during start-up
# (where it loads the save, writes its preferences and may rewrite the save).
#
#   tools/crash_saves.sh [--seconds S] [--kills N] [--build DIR]
#
# Stops after S seconds (default 60) or N kills, whichever comes first. Prints the count of kills
# and of lost or corrupt files; exit status 1 when any file was lost or corrupt.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORIN_BUILD_DIR:-$root/build}"
seconds=60
max_kills=0
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) seconds="$2"; shift 2 ;;
        --kills) max_kills="$2"; shift 2 ;;
        --build) build="$2"; shift 2 ;;
        *) echo "usage: $0 [--seconds S] [--kills N] [--build DIR]" >&2; exit 2 ;;
    esac
done
check="$build/save_check"
game="$build/orin-stunts"
for exe in "$check" "$game"; do
    [ -x "$exe" ] || { echo "crash_saves: $exe is not built" >&2; exit 2; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/orin-crash-saves.XXXXXX")"
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir -p "$data"
export ALSOFT_DRIVERS=null LP_NUM_THREADS=1

kills=0 bad=0 game_kills=0 confirmed=0 round=0
end=$((SECONDS + seconds))
while [ "$SECONDS" -lt "$end" ] && { [ "$max_kills" -eq 0 ] || [ "$kills" -lt "$max_kills" ]; }; do
    round=$((round + 1))
    out="$work/out.$round"
    if [ $((round % 10)) -eq 0 ]; then
        "$game" --headless --scene SplashScreen --data-dir "$data" --frames 1000000 >"$out" 2>&1 &
        delay="$((RANDOM % 600 + 20))"  # 20 to 620 ms: start-up, first load, first writes
        game_kills=$((game_kills + 1))
    else
        "$check" --hammer "$data" >"$out" 2>&1 &
        delay="$((RANDOM % 120 + 5))"   # 5 to 125 ms: tens of saves each round
    fi
    pid=$!
    sleep "$(printf '0.%03d' "$delay")"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    kills=$((kills + 1))
    last="$(grep -a '^saved ' "$out" 2>/dev/null | tail -n 1 | cut -d' ' -f2)"  # none: killed before it began
    [ -n "$last" ] && [ "$last" -gt "$confirmed" ] && confirmed="$last"
    # Killed before anything was ever saved (a slow start on a busy machine): nothing to lose yet.
    if [ "$confirmed" -eq 0 ] && [ ! -e "$data/SavedGame.json" ]; then
        rm -f "$out"
        continue
    fi
    if ! result="$("$check" --verify "$data" --min "$confirmed" 2>&1)"; then
        bad=$((bad + 1))
        echo "crash_saves: after kill $kills (round $round): $result" >&2
        # Keep going from a clean folder so one fault is counted once.
        mkdir -p "$work/bad.$bad" && mv "$data"/* "$data"/.lock "$work/bad.$bad/" 2>/dev/null
        confirmed=0
    fi
    rm -f "$out"
done
echo "crash_saves: $kills kills ($game_kills of the game during start-up), progress reached $confirmed coins," \
     "$bad lost or corrupt"
[ "$bad" -eq 0 ]
