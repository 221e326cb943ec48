#!/usr/bin/env bash
# Configures and builds the game into build/ (or $ORIN_BUILD_DIR). Extra arguments go to CMake.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORIN_BUILD_DIR:-$root/build}"
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
generator=()
if command -v ninja >/dev/null 2>&1 && [ ! -f "$build/Makefile" ]; then generator=(-G Ninja); fi
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE="${ORIN_BUILD_TYPE:-Release}" \
  -DORIN_WERROR="$werror" "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
