#!/bin/sh
# Lists the C++ files that .clang-format would change. Reports only (exit
# status 77, which CTest shows as skipped) unless --strict, which fails on
# any such file. Exit status 77 also when clang-format 14 is missing.
cd "$(dirname "$0")/.." || exit 2
strict=0
[ "$1" = --strict ] && strict=1
format=$(command -v clang-format-14 || command -v clang-format)
if [ -z "$format" ] || ! "$format" --version | grep -q 'version 14\.'; then
  echo "clang-format 14 is missing (sh scripts/deps.sh --tests installs it)"
  exit 77
fi
files=$(git ls-files '*.h' '*.cpp' 2>/dev/null) || {
  echo "not a git checkout: no list of the project's files"
  exit 77
}
# One run over every file: it names each place that differs.
report=$(echo "$files" | xargs "$format" --dry-run 2>&1) || {
  echo "$report" | head -5
  exit 2
}
drifted=$(echo "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: .*clang-format-violations.*/\1/p' | sort -u)
[ -z "$drifted" ] && exit 0
for file in $drifted; do echo "not formatted: $file (clang-format-14 -i $file)"; done
[ $strict = 1 ] && exit 1
exit 77
