#!/usr/bin/env bash
# Sets everything up, builds and runs every test; prints ctest's summary.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cd "${ZOLVIK_BUILD:-$root/build}"
ctest --output-on-failure -j2 "$@"
