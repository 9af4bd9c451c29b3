#!/bin/sh
# Installs the Debian packages a build needs, when they are absent.
#   sh scripts/deps.sh            what `cmake -B build && cmake --build build` needs
#   sh scripts/deps.sh --window   and the fonts of the desktop window (travo --window)
#   sh scripts/deps.sh --tests    and what the tests run: the fonts, a virtual X server,
#                                 the install tests' tools, the format check
# Any other argument is one more package to install.
set -e
# The web page's emscripten and chromium are asked for by scripts/web.sh alone.
# The compilers and the libraries; the default build makes the tests and the
# benchmark too, hence GoogleTest and libvterm.
needed="cmake make g++ pkg-config libncurses-dev libsdl2-dev libx11-dev libxext-dev libxkbcommon-dev zlib1g-dev libutf8proc-dev libexpat1-dev libzip-dev libsqlite3-dev libzstd-dev libgtest-dev libvterm-dev"
fonts="unifont console-setup-linux"
# The window's end-to-end test; the install tests: the Debian package and
# lintian's look at it, the manual page's lint, the desktop entry's and the
# AppStream metadata's checks; the format check.
tests="$fonts xvfb xdotool x11-xserver-utils imagemagick dpkg-dev lintian mandoc man-db desktop-file-utils appstream clang-format-14"
for argument in "$@"; do
  case "$argument" in
    --window) needed="$needed $fonts" ;;
    --tests) needed="$needed $tests" ;;
    -*)
      echo "deps.sh: unknown option $argument (--window, --tests or package names)" >&2
      exit 2
      ;;
    *) needed="$needed $argument" ;;
  esac
done
if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "deps.sh: not a Debian system; install the equivalents of: $needed" >&2
  exit 1
fi
missing=""
for package in $needed; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing="$missing $package"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then
  as_root=""
elif command -v sudo >/dev/null 2>&1; then
  echo "deps.sh: installing$missing with sudo" >&2
  as_root="sudo"
else
  echo "deps.sh: missing packages:$missing; as root: apt-get install$missing" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
