# Shared by scripts/run and scripts/test: package checks and the build.
# shellcheck shell=bash

# Debian packages needed to build and start the calculator, and to make its
# Debian package with cpack (file and dpkg-shlibdeps).
RUN_PACKAGES=(cmake ninja-build g++ qt6-base-dev fonts-dejavu-core file dpkg-dev
              libgmp-dev              # the command line's exact big numbers
              qt6-translations-l10n)  # Qt's own texts (the context menu) in Russian
# And to build and run the whole test suite.
TEST_PACKAGES=("${RUN_PACKAGES[@]}" libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev
               xvfb xauth desktop-file-utils appstream
               x11-utils imagemagick python3  # the window screenshot: xwininfo, import, closing it
               openbox                        # a window manager's frame around the window
               qt6-base-private-dev           # the accessibility test switches accessibility on
               libqt6svg6                     # Qt's SVG image plugin, for the icon test
               locales-all                    # the decimal separator of a German locale
               bc                             # the command line beside bc (python3 and perl too)
               qt6-gtk-platformtheme          # the window under the dark GTK theme
               xdotool python3-pyatspi at-spi2-core dbus-daemon  # real input, read back through AT-SPI
               weston qt6-wayland)            # the same on Wayland, a client of weston

# apt_update: apt-get update, waiting up to ten minutes for the package
# lists' lock. DPkg::Lock::Timeout waits only for the dpkg lock; the lists'
# lock fails at once while another apt-get update runs (on a fresh desktop,
# the daily one soon after boot).
apt_update() {
    local log
    log=$(mktemp)
    local tries=0
    until apt-get -o DPkg::Lock::Timeout=600 update -qq 2>"$log"; do
        if ! grep -q 'Could not get lock' "$log" || [ $((tries += 1)) -ge 120 ]; then
            cat "$log" >&2
            rm -f "$log"
            return 1
        fi
        [ "$tries" -eq 1 ] && echo "Waiting for another apt-get to let go of the package lists ..." >&2
        sleep 5
    done
    cat "$log" >&2
    rm -f "$log"
}

# ensure_packages PKG...: installs what is missing when run as root, otherwise
# prints the apt-get line to run and fails.
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}" >&2
        apt_update
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}"
    else
        # Each command as root on its own, so that sudo in front of each works.
        echo "Missing Debian packages. Run as root:" >&2
        echo "  apt-get update" >&2
        echo "  apt-get install -y ${missing[*]}" >&2
        return 1
    fi
}

# configure_and_build PRESET [TARGET...]
# BASECALC_TESTS=ON or OFF, when set, switches the tests and benchmarks on or
# off; unset, the build folder keeps what it had (on in a new one).
configure_and_build() {
    local preset=$1
    shift
    local options=(-DBASECALC_WERROR="${BASECALC_WERROR:-OFF}")
    if [ -n "${BASECALC_TESTS:-}" ]; then options+=(-DBASECALC_TESTS="$BASECALC_TESTS"); fi
    cmake --preset "$preset" "${options[@]}" >/dev/null
    if [ $# -gt 0 ]; then
        cmake --build --preset "$preset" --target "$@"
    else
        cmake --build --preset "$preset"
    fi
}
