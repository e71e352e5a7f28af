#!/usr/bin/env bash
# Installs the Debian packages that Velmor's build, tests and benchmarks need.
# Idempotent: when everything is present it changes nothing and does not touch
# the network.
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config make
  qt6-base-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libraw-dev liblcms2-dev zlib1g-dev libpng-dev libheif-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  # libvips command-line tools: the peer the filter benchmarks are compared with
  libvips-tools
  # the image-format tests compare with ImageMagick, netpbm and exiftool
  imagemagick netpbm libimage-exiftool-perl
  # HEIF, camera raw and npm peers of the icon, sprite and develop tests
  libheif-examples libraw-bin dcraw nodejs npm
  # the print tests open the written PDF in an independent reader
  poppler-utils
  # the PSD save tests read every saved fixture in GIMP's loader too: about
  # two minutes of a cold two-core run that takes about 27 in all
  gimp
  # TIFF and WebP export through the toolkit's image plugins
  qt6-image-formats-plugins
  # the screen colour pick test reads a virtual X server's screen; the floating
  # window and hover tests drive one with real input and read its hints
  xvfb xdotool x11-utils
  # floating document windows tell the X11 window manager whom they belong to
  libxcb1-dev
  # a face drawn from a Type 1 file takes its ascender from the same face's
  # OpenType file, which fontconfig finds (the URW fonts stand in for Arial)
  libfontconfig-dev fonts-urw-base35
  # the style previews draw their sample "Aa" in a font fontconfig finds; the
  # text tests match, render and list real families: DejaVu, Noto (Arabic with
  # its Noto Serif companion) and the Noto CJK fonts
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk
)

# A Node.js from another source (NodeSource's carries npm inside its nodejs
# package) conflicts with Debian's npm: a working command is enough.
command_for() {
  case "$1" in
    nodejs) echo node ;;
    npm) echo npm ;;
  esac
}

missing=()
for p in "${packages[@]}"; do
  command=$(command_for "$p")
  if [ -n "$command" ] && command -v "$command" >/dev/null 2>&1; then
    continue
  fi
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
