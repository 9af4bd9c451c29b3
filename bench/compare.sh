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
  # A row is its figure, its value and its detail, parted by two blanks or
  # more (a figure's name may be longer than its column).
  awk -v before="$1" '
    function part(line, fields) {
      fields[1] = line; fields[2] = ""; fields[3] = ""
      if (!match(line, /  +/)) return
      fields[1] = substr(line, 1, RSTART - 1); rest = substr(line, RSTART + RLENGTH)
      fields[2] = rest
      if (match(rest, /  +/)) { fields[2] = substr(rest, 1, RSTART - 1); fields[3] = substr(rest, RSTART + RLENGTH) }
    }
    BEGIN { while ((getline line < before) > 0) { part(line, f); if (!(f[1] in old)) old[f[1]] = f[2] } }
    /^figure|^---/ { next }
    { part($0, f); b = old[f[1]];
      if (f[1] ~ /^(processor use, idle main menu, --window|key event to frame, --window)/) b = "-";
      printf "%-46s  %-18s  %-18s  %s\n", f[1], b, f[2], f[3] }' "$2"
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
