#!/usr/bin/env bash
# Before a release: every shipped stunt and parking level played by its autopilot with every car
# of the garage (the test suite plays each level once). Builds first; extra arguments go to ctest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh"
cd "${ORIN_BUILD_DIR:-$root/build}"
export ORIN_EVERY_CAR=1 ALSOFT_DRIVERS=null LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
./orin_tests --gtest_filter='Shipped/AutopilotLevels.*:Shipped/ParkingAutopilotLevels.*' "$@"
