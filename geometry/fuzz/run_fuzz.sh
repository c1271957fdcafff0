#!/usr/bin/env bash
# Builds the .x loader fuzz target with clang (outside the main build) and runs it.
#   geometry/fuzz/run_fuzz.sh [seconds]   (default 180)
# Crashing inputs land in geometry/fuzz/out/; copy them to geometry/tests/data/fuzz/ so that the
# loader test keeps them as regressions. The machine is shared: the run takes one job, nice'd.
# Afterwards the corpus is replayed under valgrind (when installed): Assimp is not built with the
# sanitizers, so only valgrind sees a read past a buffer inside it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
secs=${1:-180}
work="$here/out"
mkdir -p "$work/corpus"
cp -n "$root"/geometry/tests/data/*.x "$work/corpus/" 2>/dev/null || true
cp -n "$root"/geometry/tests/data/fuzz/* "$work/corpus/" 2>/dev/null || true
flags=$(pkg-config --cflags Qt6Core assimp)
libs=$(pkg-config --libs Qt6Core assimp)
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined \
    -I"$root/geometry/core" -I"$root/scene/core" -I"$root/common/core" $flags \
    "$here/xloader_fuzz.cpp" "$root/geometry/core/xmeshloader.cpp" "$root/common/core/lazylibrary.cpp" \
    $libs -o "$work/xloader_fuzz"
cd "$work"
# allocator_may_return_null: a huge allocation inside the parser then fails as it does in the
# program (std::bad_alloc, caught) instead of aborting the run.
ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=0 \
    nice -n 10 ./xloader_fuzz -max_total_time="$secs" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/" -dict=<(printf '"xof 0302txt 0032"\n"xof 0302bin 0032"\n"Mesh"\n"MeshMaterialList"\n"Material"\n"Frame"\n"FrameTransformMatrix"\n"MeshNormals"\n"MeshTextureCoords"\n"template"\n"{"\n"}"\n";"\n","\n') \
    corpus
if command -v valgrind >/dev/null; then
    g++ -std=c++20 -g -O1 -fPIC -I"$root/geometry/core" -I"$root/scene/core" -I"$root/common/core" $flags \
        "$here/replay_main.cpp" "$here/xloader_fuzz.cpp" "$root/geometry/core/xmeshloader.cpp" \
        "$root/common/core/lazylibrary.cpp" $libs -o "$work/xloader_replay"
    find corpus "$root/geometry/tests/data/fuzz" -type f -print0 |
        xargs -0 nice -n 10 valgrind -q --error-exitcode=3 "$work/xloader_replay" 2>"$work/valgrind.log" ||
        { awk '!/^==/ { file = $0 } /Invalid|uninitialised/ { print file ": " $0 }' "$work/valgrind.log"; exit 1; }
    echo "valgrind replay of the corpus: no invalid reads"
fi
