#!/usr/bin/env bash
# Before a release: every shipped stunt and parking level played by its autopilot with every car
# of the garage (the test suite plays each level once). Builds first; extra arguments go to the
# test binary. The runs are split over ORIN_PROOF_JOBS processes (half the cores by default);
# each writes its log to $build/prove-levels/shard_N.log and the script ends with a summary.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh"
build="${ORIN_BUILD_DIR:-$root/build}"
cd "$build"
export ORIN_EVERY_CAR=1 ALSOFT_DRIVERS=null LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
jobs="${ORIN_PROOF_JOBS:-$(( ($(nproc) + 1) / 2 ))}"
logs="$build/prove-levels"
rm -rf "$logs"
mkdir -p "$logs"
filter='Shipped/AutopilotLevels.*:Shipped/ParkingAutopilotLevels.*'
start=$(date +%s)
pids=()
for ((i = 0; i < jobs; i++)); do
  GTEST_TOTAL_SHARDS="$jobs" GTEST_SHARD_INDEX="$i" ./orin_tests --gtest_filter="$filter" "$@" \
    > "$logs/shard_$i.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
end=$(date +%s)
times > "$logs/cpu.txt"  # the shell's own, then its children's: user and system CPU
passed=$(cat "$logs"/shard_*.log | grep -c '^\[       OK \]' || true)
failed=$(cat "$logs"/shard_*.log | grep '^\[  FAILED  \].*ReachesTheFinish\|^\[  FAILED  \].*Parking' | grep -v ' listed below' | sed 's/ ([0-9]* ms)$//' | sort -u || true)
echo "prove-levels: $passed runs passed in $((end - start)) s on $jobs processes (CPU of the runs, user and system: $(tail -1 "$logs/cpu.txt"))"
if [ -n "$failed" ]; then
  echo "prove-levels: failed:"
  echo "$failed"
fi
# The time limits against the runs: the slowest car's time per level, and each limit checked
# against the fair limit for it (docs/level-lists.md). ORIN_PROOF_RECORD=1 keeps the times in
# tools/autopilot_times.json, where the level generator reads them.
times="$logs/autopilot_times.json"
if [ "${ORIN_PROOF_RECORD:-}" = "1" ]; then times="$root/tools/autopilot_times.json"; fi
./level_generator --record-times "$logs" --times "$times" --data "$root/data" || status=1
./level_generator --check-times --times "$times" --data "$root/data" > "$logs/clock_check.txt" || status=1
grep -v '^\[ clock' "$logs/clock_check.txt" | sed 's/^level_generator/prove-levels/'
grep '^\[ clock' "$logs/clock_check.txt" | head -20 || true
exit $status
