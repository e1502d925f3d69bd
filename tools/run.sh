#!/usr/bin/env bash
# Installs what the program needs, builds it and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
install_packages "${BUILD_PACKAGES[@]}"
build_program
exec ./build/tarvola
