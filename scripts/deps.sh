#!/bin/sh
# Installs the Debian packages the build and the tests need, when they are absent.
set -e
# The web page's emscripten and chromium are asked for by scripts/web.sh alone.
needed="cmake make g++ pkg-config libncurses-dev libvterm-dev libgtest-dev libsdl2-dev libx11-dev zlib1g-dev unifont console-setup-linux xvfb xdotool imagemagick $*"
# The install tests: the Debian package, the manual page's lint, the desktop entry's check.
needed="$needed dpkg-dev mandoc man-db desktop-file-utils"
missing=""
for package in $needed; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing="$missing $package"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" != 0 ]; then
  echo "Missing packages:$missing (run as root, or install them with apt-get)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq $missing >/dev/null
