#!/bin/sh
# Redraws the committed pictures, icon and cursors in this directory.
# Usage: assets/draw.sh [BUILD-DIRECTORY]   (default: build-draw-assets)
set -eu
assets=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$assets")
build=${1:-$root/build-draw-assets}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target tarvola-draw-assets
QT_QPA_PLATFORM=offscreen "$build/assets/tarvola-draw-assets" "$assets"
echo "redrawn into $assets"
