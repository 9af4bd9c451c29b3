#!/bin/sh
# Fails when docs/ARCHITECTURE.md names a file, folder or call the code no
# longer has, so that a rename updates the guide in the same commit. Names in
# backticks are checked: a path (it has a slash) must exist from the top of the
# tree; a name of the code (a capital, an underscore or "::" in it) must occur as
# a word in the sources. Paths with a placeholder (<area>) and build outputs
# (build/...) are left alone, and so is what fenced blocks hold.
cd "$(dirname "$0")/.." || exit 2
guide=${1:-docs/ARCHITECTURE.md}
[ -f "$guide" ] || { echo "$guide is missing"; exit 1; }
sources="app bench context exchange formats fuzz graphic key platform screen scripts sub1 tests travo web CMakeLists.txt"
status=0
names=$(awk '
  /^```/ { fenced = !fenced; next }
  fenced { next }
  {
    line = $0
    if (gsub(/`/, "`", line) % 2 == 1) { print "UNPAIRED " FNR; next }
    while (match(line, /`[^`]*`/)) {
      print substr(line, RSTART + 1, RLENGTH - 2)
      line = substr(line, RSTART + RLENGTH)
    }
  }' "$guide")
unpaired=$(printf '%s\n' "$names" | sed -n 's/^UNPAIRED //p')
for line in $unpaired; do
  echo "$guide:$line: a backtick without its pair (a name may not run over two lines)"
  status=1
done
for name in $(printf '%s\n' "$names" | grep -v '^UNPAIRED ' | sort -u); do
  case "$name" in
    *'<'* | build/*) continue ;;
  esac
  if printf '%s' "$name" | grep -Eq '^[A-Za-z0-9_./-]+$' && printf '%s' "$name" | grep -q /; then
    [ -e "$name" ] || { echo "$guide names $name, which does not exist"; status=1; }
    continue
  fi
  printf '%s' "$name" | grep -Eq '^[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*(\(\))?$' || continue
  printf '%s' "$name" | grep -Eq '[A-Z_]|::' || continue
  for part in $(printf '%s' "${name%()}" | sed 's/::/ /g'); do
    # shellcheck disable=SC2086
    grep -rqwF -- "$part" $sources || { echo "$guide names $name, but no source has $part"; status=1; }
  done
done
exit $status
