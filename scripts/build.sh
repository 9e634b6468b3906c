#!/usr/bin/env bash
# Configures and builds into a build folder: build.sh <folder> [extra cmake options...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"; shift
# NUV_JOBS caps the parallel jobs (default: every core).
jobs="${NUV_JOBS:-$(nproc 2>/dev/null || echo 4)}"
echo "build: configuring $dir"
cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
echo "build: compiling with $jobs jobs"
cmake --build "$dir" -j "$jobs"
