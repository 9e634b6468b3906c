#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
python3 "$root/scripts/check_includes.py" "$root"
dir="${NUV_TEST_BUILD_DIR:-$root/build-tests}"
bash "$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Debug -DNUV_SANITIZE=ON -DNUV_BUILD_BENCH=OFF
. "$root/scripts/runtimedir.sh"
export QT_QPA_PLATFORM=offscreen
# Web views run headless and in the sanitizer build: no sandbox, no GPU. The engine keeps its
# renderer in a process of its own: in one process its first page sometimes never loads.
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu"
export QT_QUICK_BACKEND=software
# No sound server here: players write their sound nowhere (else GStreamer's pulse sink warns).
export QT_GSTREAMER_PLAYBIN_AUDIOSINK=fakesink
# Leak reports are about Qt's and fontconfig's process-lifetime caches, not ours.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
echo "test: running every test"
cd "$dir"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 4)"
