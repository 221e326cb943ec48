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
passed=$(cat "$logs"/shard_*.log | grep -c '^\[       OK \]' || true)
failed=$(cat "$logs"/shard_*.log | grep '^\[  FAILED  \].*ReachesTheFinish\|^\[  FAILED  \].*Parking' | grep -v ' listed below' | sed 's/ ([0-9]* ms)$//' | sort -u || true)
echo "prove-levels: $passed runs passed in $((end - start)) s on $jobs processes"
if [ -n "$failed" ]; then
  echo "prove-levels: failed:"
  echo "$failed"
fi
exit $status
