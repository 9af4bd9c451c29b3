#!/bin/sh
# Fetches the sources of SQLite and zstd from Debian (apt-get source) into a
# build folder, for the page's reader of Anki packages, which the page loads
# only when such a file is chosen. The sources never enter the repository.
#   sh scripts/web-sqlite.sh FOLDER
# Leaves FOLDER/sqlite3.c, FOLDER/sqlite3.h and FOLDER/zstd/ (zstd's lib
# folder), or prints why not and exits 1: the page is then built without
# the reader and says so when an Anki package is chosen.
set -e
folder=${1:?usage: sh scripts/web-sqlite.sh FOLDER}
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
if [ -f "$folder/sqlite3.c" ] && [ -f "$folder/sqlite3.h" ] && [ -f "$folder/zstd/zstd.h" ]; then
  exit 0
fi
skip() {
  echo "web-sqlite.sh: $1; the page is built without its reader of Anki packages" >&2
  exit 1
}
if [ "$(id -u)" = 0 ]; then as_root=""; elif command -v sudo >/dev/null 2>&1; then as_root="sudo -n"; else as_root=none; fi
run_root() {
  [ "$as_root" != none ] || return 1
  $as_root env DEBIAN_FRONTEND=noninteractive "$@"
}
command -v apt-get >/dev/null 2>&1 || skip "not a Debian system (apt-get source fetches the sources)"
command -v dpkg-source >/dev/null 2>&1 || run_root apt-get install -y -qq dpkg-dev >/dev/null 2>&1 ||
  { run_root apt-get update -qq >/dev/null 2>&1 && run_root apt-get install -y -qq dpkg-dev >/dev/null 2>&1; } ||
  skip "dpkg-dev cannot be installed (apt-get source needs it)"

# apt-get source needs a deb-src entry: one beside the system's deb entries, for
# the same archives and suites.
if ! apt-cache showsrc sqlite3 >/dev/null 2>&1 || [ -z "$(apt-cache showsrc sqlite3 2>/dev/null)" ]; then
  list=/etc/apt/sources.list.d/travo-deb-src.sources
  if [ ! -f "$list" ] && [ ! -f /etc/apt/sources.list.d/travo-deb-src.list ]; then
    # One stanza per deb stanza of the system's .sources files.
    stanzas=$(for file in /etc/apt/sources.list.d/*.sources; do
      [ -f "$file" ] || continue
      awk 'BEGIN { RS = ""; FS = "\n" }
           /(^|\n)Types:[^\n]*deb([ \n]|$)/ {
             print "Types: deb-src"
             for (i = 1; i <= NF; i++) if ($i ~ /^(URIs|Suites|Components|Signed-By):/) print $i
             print ""
           }' "$file"
    done)
    if [ -n "$stanzas" ]; then
      printf '%s\n' "$stanzas" | run_root tee "$list" >/dev/null || skip "cannot add a deb-src entry (run as root)"
    else
      # The one-line format of /etc/apt/sources.list.
      lines=$(sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list 2>/dev/null)
      [ -n "$lines" ] || skip "no deb entry in /etc/apt to add a deb-src entry beside"
      list=/etc/apt/sources.list.d/travo-deb-src.list
      printf '%s\n' "$lines" | run_root tee "$list" >/dev/null || skip "cannot add a deb-src entry (run as root)"
    fi
  fi
  run_root apt-get update -qq >/dev/null 2>&1 || skip "apt-get update failed (no network?)"
fi

work="$folder/debian-sources"
rm -rf "$work"
mkdir -p "$work"
# apt-get source runs as the caller: it only writes into $work.
(cd "$work" && apt-get source -qq sqlite3 >/dev/null 2>&1) || skip "apt-get source sqlite3 failed (no network?)"
(cd "$work" && apt-get source -qq libzstd >/dev/null 2>&1) || skip "apt-get source libzstd failed (no network?)"
# Debian's sqlite3 ships the tree, not the amalgamation: sqlite3.c is made by
# its own tools (tclsh), or taken from the amalgamation when the tarball has one.
sqlite_tree=$(find "$work" -maxdepth 1 -type d -name 'sqlite3-*' | head -n 1)
zstd_tree=$(find "$work" -maxdepth 1 -type d -name 'libzstd-*' | head -n 1)
[ -n "$sqlite_tree" ] && [ -n "$zstd_tree" ] || skip "apt-get source left no sqlite3 or libzstd tree"
amalgamation=$(find "$sqlite_tree" -name sqlite3.c -size +1000k | head -n 1)
if [ -z "$amalgamation" ]; then
  command -v tclsh >/dev/null 2>&1 || run_root apt-get install -y -qq tcl >/dev/null 2>&1 ||
    skip "tcl cannot be installed (SQLite's amalgamation is made with it)"
  mkdir -p "$work/sqlite-build"
  (cd "$work/sqlite-build" && "$sqlite_tree/configure" --disable-tcl >/dev/null 2>&1 && make -s sqlite3.c >/dev/null 2>&1) ||
    skip "SQLite's amalgamation could not be made"
  amalgamation="$work/sqlite-build/sqlite3.c"
fi
cp "$amalgamation" "$folder/sqlite3.c"
cp "$(dirname "$amalgamation")/sqlite3.h" "$folder/sqlite3.h"
rm -rf "$folder/zstd"
cp -R "$zstd_tree/lib" "$folder/zstd"
rm -rf "$work"
echo "web-sqlite.sh: $(sed -n 's/^#define SQLITE_VERSION  *"\(.*\)"/SQLite \1/p' "$folder/sqlite3.h") and zstd from Debian's sources in $folder"
