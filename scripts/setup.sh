#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks, then configures and builds Pictoria.
# Usage: scripts/setup.sh [build-dir] [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-multimedia-dev libturbojpeg0-dev
          fonts-comic-neue fonts-dejavu-core xvfb xauth libgtest-dev libbenchmark-dev
          imagemagick libjpeg-turbo-progs clang desktop-file-utils appstream dpkg-dev ccache
          libexif-dev qt6-image-formats-plugins libheif-dev libjpeg62-turbo-dev
          libpng-dev libtiff-dev libwebp-dev lld)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Pictoria needs these packages. Please run as root:"
    echo "  apt-get install -y --no-install-recommends ${missing[*]}"
    exit 1
  fi
fi

# The compiler cache keeps its default folder under $HOME, which outlives clones. Paths
# relative to this clone and no working folder in the key let another clone, the other
# build tree and a rebuild after a small change take what was compiled before.
launcher=()
if command -v ccache > /dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
  # What a precompiled header needs for its users to be cached (the test programs share one).
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

build=${1:-build}
shift || true
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja "${launcher[@]}" "$@"
fi
cmake --build "$build"

# Let PictoriaPatcher find the run folder as the installed Pictoria.
if [ -d build/program ]; then
  scripts/register-install.sh build/program || true
fi
