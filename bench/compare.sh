#!/bin/sh
# Before and after in one run on one machine: the figures of a running
# program (the terminal's and the window's), taken by this build's bench from
# an older build's travo and from this one's, side by side; then the web
# page's figures of both builds.
#   sh bench/compare.sh OLD-BUILD [NEW-BUILD]
# OLD-BUILD and NEW-BUILD are build folders (NEW-BUILD defaults to build);
# where one has a build-web beside it, its page is measured too. The window's
# processor use and key to frame are measured inside the bench, on this
# build's code: they have no before here ("-").
set -e
old=${1:?usage: sh bench/compare.sh OLD-BUILD [NEW-BUILD]}
new=${2:-build}
bench="$new/bench/travo_bench"
table() {  # PROGRAM OUT: the terminal and window parts of the bench for PROGRAM
  TRAVO_BENCH_PROGRAM="$1" "$bench" terminal >"$2" 2>/dev/null
  TRAVO_BENCH_PROGRAM="$1" "$bench" window 2>/dev/null | tail -n +6 >>"$2"
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
table "$old/travo" "$scratch/before"
table "$new/travo" "$scratch/after"
side_by_side() {
  awk -v before="$1" '
    BEGIN { while ((getline line < before) > 0) { key = substr(line, 1, 46); if (!(key in old)) old[key] = substr(line, 49) } }
    /^figure|^---/ { next }
    { key = substr($0, 1, 46); value = substr($0, 49);
      split(old[key], b, "  "); split(value, a, "  ");
      if (key ~ /^(processor use, idle main menu, --window|key event to frame, --window)/) b[1] = "-";
      printf "%s  %-18s  %-18s  %s\n", key, b[1], a[1], substr(value, 21) }' "$2"
}
printf '%-46s  %-18s  %-18s  %s\n' figure before after "detail (after)"
side_by_side "$scratch/before" "$scratch/after"
web_figures() {  # BUILD OUT
  web="$(dirname "$1")/build-web"
  [ -d "$web/site" ] || return 1
  NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs" \
    node --experimental-websocket --no-warnings "$(dirname "$0")/web_figures.mjs" "$web" >"$2"
}
if web_figures "$old" "$scratch/web-before" && web_figures "$new" "$scratch/web-after"; then
  echo
  printf '%-46s  %-18s  %-18s  %s\n' "web page" before after "detail (after)"
  side_by_side "$scratch/web-before" "$scratch/web-after"
fi
