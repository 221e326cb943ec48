#!/usr/bin/env bash
# Plays every scene of bench/scenes.txt in a window and offscreen and prints mean, p50, p99 and
# worst swap-to-swap time per scene next to the last run's (kept in bench/scene_results.txt).
# Starts a virtual display when there is none. Arguments go to the tool (--help lists them).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORIN_BUILD_DIR:-$root/build}"
if [ ! -x "$build/scene_bench" ] || [ ! -x "$build/orin-stunts" ]; then "$root/scripts/build.sh"; fi
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$build/scene_bench" "$@"
fi
exec "$build/scene_bench" "$@"
