# Installs the Debian packages the given list names, with apt-get (through sudo
# when not root). Sourced by run.sh and test.sh.
install_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get install -y --no-install-recommends "${missing[@]}" ||
        { $sudo apt-get update && $sudo apt-get install -y --no-install-recommends "${missing[@]}"; }
}

# dpkg-dev: dpkg-shlibdeps, which `cpack -G DEB` runs for the package's dependencies.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libxcb1-dev dpkg-dev
                fonts-liberation2 fonts-urw-base35 fonts-dejavu-core)
# The end-to-end tests: an X server, a window manager, a private session bus
# with the accessibility bus, and the tools that drive and read the screen.
TEST_PACKAGES=(xvfb openbox xdotool wmctrl x11-utils imagemagick desktop-file-utils
               dbus-daemon libglib2.0-bin at-spi2-core python3-pyatspi)
# The picture loader's fuzz target: clang, libFuzzer and the sanitizers'
# runtimes, llvm-symbolizer for readable reports.
TEST_PACKAGES+=(clang-14 libclang-rt-14-dev llvm-14)

build_program() {
    cmake --preset default
    cmake --build --preset default
}
