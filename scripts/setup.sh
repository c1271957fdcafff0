#!/usr/bin/env bash
# Installs the Debian packages the program needs (when missing) and builds it into build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pkgs=(build-essential cmake pkg-config qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6opengl6-dev
      libgl-dev libgl1-mesa-dri libglx-mesa0 libassimp-dev libxlsxwriter-dev libbenchmark-dev
      qt6-translations-l10n clang-format xvfb xauth xdotool imagemagick fonts-dejavu-core xdg-utils unzip
      poppler-utils libreoffice-calc-nogui)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
jobs=$(nproc)
# ZOLVIK_BUILD names another build folder; ZOLVIK_SANITIZE=ON builds with AddressSanitizer and
# UndefinedBehaviorSanitizer (use a separate folder for it, e.g. ZOLVIK_BUILD=build-asan).
build="${ZOLVIK_BUILD:-$root/build}"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
      -DZOLVIK_SANITIZE="${ZOLVIK_SANITIZE:-OFF}" >/dev/null
cmake --build "$build" -j"$jobs"
