#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Arguments go to orin-stunts.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${ORIN_BUILD_DIR:-$root/build}/orin-stunts" "$@"
