# Installs with apt-get those of the named Debian packages that are missing.
# Sourced by the run and test scripts.
ensure_packages() {
  missing=""
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $package"
    fi
  done
  if [ -n "$missing" ]; then
    echo "Installing:$missing" >&2
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO apt-get update -q >&2
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing >&2
  fi
}

# Empties a build folder configured with a generator other than Ninja, the
# one the scripts build with (cmake refuses to change a folder's generator).
use_ninja_in() {
  if [ -f "$1/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$1/CMakeCache.txt"; then
    rm -rf "$1"
  fi
}

# What building the program needs.
BUILD_PACKAGES="g++ make cmake ninja-build zlib1g-dev libboost-dev"
# What building the browser edition needs.
WEB_PACKAGES="cmake make ninja-build emscripten node-terser python3 libboost-dev"
# What its tests need besides: a headless browser and the driver for it.
WEB_TEST_PACKAGES="emscripten node-terser chromium chromium-driver python3-selenium"
# What building the Debian package needs (dpkg-shlibdeps for its dependencies).
PACKAGE_PACKAGES="dpkg-dev"
