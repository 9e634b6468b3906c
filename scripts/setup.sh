#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing.
set -euo pipefail

# qttools5-dev-tools brings lrelease, qttools5-dev the CMake package Qt5LinguistTools;
# qtwebengine5-dev and libqt5webchannel5-dev the web views and their bridges (with the engine's
# run-time libraries and data); libqrencode-dev the QR codes, zbar-tools the tests' QR reader;
# libssl-dev the key pairs of protected streams; gstreamer1.0-plugins-bad the HLS demuxer (it decrypts
# AES-128 segments), gstreamer1.0-libav the H.264 decoder and gstreamer1.0-plugins-ugly the x264 encoder
# that makes the test recordings; openssl encrypts the protected ones.
packages=(build-essential cmake ninja-build python3 qtbase5-dev libqt5svg5-dev fonts-dejavu-core zlib1g-dev
          qttools5-dev-tools qttools5-dev
          qtwebengine5-dev libqt5webchannel5-dev
          qtmultimedia5-dev libqt5multimedia5-plugins gstreamer1.0-plugins-base gstreamer1.0-plugins-good
          gstreamer1.0-tools gstreamer1.0-plugins-bad gstreamer1.0-libav gstreamer1.0-plugins-ugly
          pkg-config libqrencode-dev zbar-tools libssl-dev openssl)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: all build packages are installed"
    exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "setup: done"
