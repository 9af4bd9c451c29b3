#!/bin/sh
# Runs the named tests of the suite as the user nobody. CI runs as root, and
# root may write read-only files and folders, so these tests skip themselves
# there; this runs them after all. Fails unless every one of them ran and
# passed; exits 77 (skipped) when not run as root, where the suite itself
# runs them.
#
#   sh tests/as_ordinary_user.sh build/tests/travo_tests Suite.Test:Suite.Other
#
# The filter names each test exactly (no patterns): the count of those that
# passed must match it.
set -eu
binary=$1
filter=$2

if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the suite runs these tests itself"
  exit 77
fi
if ! command -v setpriv >/dev/null 2>&1; then
  echo "setpriv is missing (Debian package util-linux)"
  exit 1
fi

# The build folder may lie where nobody cannot reach (a clone in /root): the
# binary runs from a scratch folder of its own, which is also nobody's home.
scratch=$(mktemp -d /tmp/travo_as_user_XXXXXX)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
cp "$binary" "$scratch/travo_tests"
chmod 755 "$scratch/travo_tests"
mkdir "$scratch/home"
chown nobody:nogroup "$scratch/home"

status=0
cd "$scratch/home"
HOME="$scratch/home" TMPDIR=/tmp setpriv --reuid=nobody --regid=nogroup --clear-groups \
  "$scratch/travo_tests" --gtest_filter="$filter" >"$scratch/output" 2>&1 || status=$?
cat "$scratch/output"

wanted=$(printf '%s\n' "$filter" | tr ':' '\n' | grep -c .)
passed=$(grep -c '^\[       OK \]' "$scratch/output" || true)
if [ "$status" -ne 0 ] || grep -q '^\[  SKIPPED \]' "$scratch/output" || [ "$passed" -ne "$wanted" ]; then
  echo "as nobody: $passed of the $wanted tests ran and passed (status $status)"
  exit 1
fi
echo "as nobody: all $wanted tests ran and passed"
