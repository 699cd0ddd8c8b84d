# Shared by the scripts: install what is missing, then configure and build.
# shellcheck shell=bash

TARDIVOX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Everything the program, its tests and its scripts need, all from Debian 12.
TARDIVOX_PACKAGES=(
    cmake g++ make pkg-config
    qtbase5-dev qtmultimedia5-dev libqt5multimedia5-plugins libqcustomplot-dev
    # The translations: lupdate and lrelease, and Qt's own strings in other languages.
    qttools5-dev qttools5-dev-tools qttranslations5-l10n
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    ffmpeg rubberband-cli soundstretch
    # Live playback stretches in the program itself.
    librubberband-dev libsoundtouch-dev
    # The sound filters, the note, the tuning and the beats are found by these.
    libfftw3-dev libaubio-dev libqm-dsp-dev
    sox espeak-ng
    # The sound tests play into a PulseAudio daemon of their own.
    pulseaudio pulseaudio-utils
    xvfb xauth x11-apps x11-utils xdotool
    # The install test validates the desktop entry and the AppStream metainfo.
    desktop-file-utils appstream
    # The media keys' test runs on a session bus of its own.
    dbus-daemon dbus-bin
    # The screen reader's test reads the at-spi tree.
    at-spi2-core python3-gi gir1.2-atspi-2.0
    clang libclang-rt-14-dev passwd
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# apt-get only what is not installed yet.
install_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        # On a PipeWire desktop, installing pulseaudio would remove pipewire-pulse: the sound
        # tests skip there instead.
        if [ "$pkg" = pulseaudio ] && dpkg-query -W -f='${Status}' pipewire-pulse 2>/dev/null | grep -q "install ok installed"; then
            continue
        fi
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
    fi
}

# build_tree <dir> [cmake options...]
build_tree() {
    local dir=$1
    shift
    cmake -S "$TARDIVOX_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$dir" -j"$(nproc)"
}
