#!/usr/bin/env bash
# Builds and runs the benchmarks (not part of the test run). Open-GL benchmarks run under xvfb-run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
for b in "$root"/build/bench/*_bench; do
  echo "== $(basename "$b")"
  xvfb-run -a -s "-screen 0 1600x1000x24" "$b" "$@"
done
