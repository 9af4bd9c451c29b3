#!/bin/sh
# The trainer as a web page, built into build-web/site/ (index.html and the
# files it loads: put that folder on any web host).
#   sh scripts/web.sh          build, then serve it at http://127.0.0.1:8080/ (Ctrl-C stops)
#   sh scripts/web.sh build    build only
#   sh scripts/web.sh test     the page script's unit tests (node --test), then build and
#                              drive the page in headless Chromium (tests/web), on a
#                              desktop window and an emulated phone
#   sh scripts/web.sh bench    build, then print the page's figures (bench/web_figures.mjs)
# Installs what it needs as scripts/deps.sh does: Debian's emscripten and esbuild,
# and chromium for the test.
set -e
cd "$(dirname "$0")/.."
mode=${1:-serve}
case "$mode" in
  serve | build | test | bench) ;;
  *) echo "usage: sh scripts/web.sh [build | test | bench]" >&2; exit 2 ;;
esac

if ! sh scripts/deps.sh emscripten || ! command -v emcmake >/dev/null 2>&1; then
  if [ "$mode" = test ] || [ "$mode" = bench ]; then
    echo "web $mode skipped: emscripten cannot be installed here (Debian package emscripten)"
    exit 0
  fi
  echo "scripts/web.sh: emscripten is needed (Debian package emscripten; run as root to install it)" >&2
  exit 1
fi
# The site's scripts are minified with Debian's esbuild; without it they are served as written.
if ! sh scripts/deps.sh esbuild || ! command -v esbuild >/dev/null 2>&1; then
  echo "scripts/web.sh: esbuild cannot be installed here (Debian package esbuild): the page's scripts stay unminified"
fi
# Debian's emcc finds its JavaScript modules only with Debian's node.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# The page's own script under node's test runner (node comes with emscripten), before the build.
if [ "$mode" = test ]; then
  node --test --test-reporter=spec tests/web/*.test.mjs
fi

# The test builds as CI does, warnings as errors.
werror=""
[ "$mode" = test ] && werror="-DTRAVO_WERROR=ON"
emcmake cmake -B build-web -DTRAVO_WEB=ON -DCMAKE_BUILD_TYPE=Release $werror >/dev/null
cmake --build build-web -j"${TRAVO_JOBS:-4}"
# No function the page's build leaves out of ASYNCIFY may be on the stack at a
# wait (app/web_no_unwind.txt, scripts/check_web_unwind.py).
if [ "$mode" = test ]; then
  cmake --build build-web -j"${TRAVO_JOBS:-4}" --target travo_web_unwind_check
fi

case "$mode" in
  build)
    echo "The page is in build-web/site/"
    ;;
  serve)
    echo "Serving the trainer at http://127.0.0.1:8080/ (Ctrl-C stops)"
    exec python3 -m http.server 8080 --bind 127.0.0.1 --directory build-web/site
    ;;
  test)
    sh scripts/deps.sh chromium
    # The export is compared with the program's own `travo export`.
    if [ ! -x build/travo ]; then
      cmake -B build >/dev/null
      cmake --build build -j"${TRAVO_JOBS:-4}" --target travo
    fi
    # Both suites run whatever the first one finds; either failing fails the test.
    status=0
    node --experimental-websocket --no-warnings tests/web/web_test.mjs build-web build/travo || status=1
    # Offline, installable, layout, screen reader and links, on a desktop and an emulated phone.
    node --experimental-websocket --no-warnings tests/web/installable_test.mjs build-web || status=1
    # Anki packages read in the page as travo import reads them (skipped, and said, without the reader).
    node --experimental-websocket --no-warnings tests/web/anki_test.mjs build-web build/travo || status=1
    exit $status
    ;;
  bench)
    sh scripts/deps.sh chromium
    exec node --experimental-websocket --no-warnings bench/web_figures.mjs build-web
    ;;
esac
