#!/usr/bin/env bash
# Sets everything up and starts the program on the base folder base/ (created with the demo
# database when missing). Extra arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
base="${ZOLVIK_BASE:-$root/base}"
if [ ! -f "$base/data/Data.db" ]; then
  "$root/build/bin/zolvik" --base "$base" --create-demo
fi
exec "$root/build/bin/zolvik" --base "$base" "$@"
