#!/usr/bin/env bash
# Installs what is missing, builds, and starts the host program. Arguments go to the program
# (for example --screenshot out.png, --data file.json).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
dir="${NUV_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUV_BUILD_TESTS=OFF -DNUV_BUILD_BENCH=OFF
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "demo: no display found, using the offscreen platform"
    export QT_QPA_PLATFORM=offscreen
    export QTWEBENGINE_DISABLE_SANDBOX="${QTWEBENGINE_DISABLE_SANDBOX:-1}"
    export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"
    export QT_QUICK_BACKEND="${QT_QUICK_BACKEND:-software}"
fi
echo "demo: starting nuvcourse-demo"
exec "$dir/bin/nuvcourse-demo" "$@"
