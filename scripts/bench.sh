#!/usr/bin/env bash
# Installs what is missing, builds optimised, runs every benchmark program under bench/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
dir="${NUV_BENCH_BUILD_DIR:-$root/build-bench}"
# The compiler's lines go to a log, so that the output is the figures; a failed build shows its end.
mkdir -p "$dir"
log="$dir/build.log"
if ! bash "$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Release -DNUV_BUILD_TESTS=OFF -DNUV_BUILD_BENCH=ON \
        >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "bench: the build failed; its whole output is in $log" >&2
    exit 1
fi
echo "bench: built optimised in $dir (compiler output in $log)"
export QT_QPA_PLATFORM=offscreen
# The player benchmark plays a clip: its sound goes nowhere, as in the tests.
export QT_GSTREAMER_PLAYBIN_AUDIOSINK=fakesink
. "$root/scripts/runtimedir.sh"
for b in "$dir"/bin/bench_*; do
    [ -x "$b" ] || continue
    echo "bench: $(basename "$b")"
    "$b" "$@"
done
