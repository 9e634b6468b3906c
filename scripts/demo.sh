#!/usr/bin/env bash
# Installs what is missing, builds, and starts the host program. Arguments go to the program
# (for example --screenshot out.png, --data file.json).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
dir="${NUV_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUV_BUILD_TESTS=OFF -DNUV_BUILD_BENCH=OFF
. "$root/scripts/runtimedir.sh"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    export QT_QPA_PLATFORM=offscreen
    export QTWEBENGINE_DISABLE_SANDBOX="${QTWEBENGINE_DISABLE_SANDBOX:-1}"
    export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"
    export QT_QUICK_BACKEND="${QT_QUICK_BACKEND:-software}"
    # No window can be seen: a picture of it is saved instead, unless one was asked for.
    picture=""
    for argument in "$@"; do
        case "$argument" in --screenshot|--screenshot=*) picture="asked" ;; esac
    done
    if [ -z "$picture" ]; then
        picture="$dir/nuvcourse-demo.png"
        echo "demo: no display found: saving a picture of the window to $picture instead"
        echo "demo: (run with DISPLAY or WAYLAND_DISPLAY set to see the window, or --screenshot FILE to pick the file)"
        "$dir/bin/nuvcourse-demo" "$@" --screenshot "$picture"
        echo "demo: the picture is in $picture"
        exit 0
    fi
    echo "demo: no display found, using the offscreen platform"
fi
echo "demo: starting nuvcourse-demo"
exec "$dir/bin/nuvcourse-demo" "$@"
