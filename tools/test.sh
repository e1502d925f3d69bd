#!/usr/bin/env bash
# Installs what the program and its tests need, builds them and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_program
ctest --preset default
