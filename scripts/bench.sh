#!/usr/bin/env bash
# Installs what is missing, builds optimised, runs every benchmark program under bench/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
dir="${NUV_BENCH_BUILD_DIR:-$root/build-bench}"
bash "$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Release -DNUV_BUILD_TESTS=OFF -DNUV_BUILD_BENCH=ON
export QT_QPA_PLATFORM=offscreen
for b in "$dir"/bin/bench_*; do
    [ -x "$b" ] || continue
    echo "bench: $(basename "$b")"
    "$b" "$@"
done
