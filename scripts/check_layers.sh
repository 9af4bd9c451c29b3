#!/bin/sh
# Fails when a source file includes from a folder above its own. The layers,
# from the bottom up: platform, formats, context, graphic, sub1, key, screen,
# then travo and, beside it, exchange (which never sees the System), then app.
# Inside travo/ the rooms may use only the rooms listed for them below.
cd "$(dirname "$0")/.." || exit 2
layers="platform formats context graphic sub1 key screen travo app"
rank() {
  [ "$1" = exchange ] && set -- travo
  i=0
  for layer in $layers; do
    [ "$layer" = "$1" ] && { echo $i; return; }
    i=$((i + 1))
  done
  echo -1
}
# The rooms of travo/ and the rooms each may include from.
rooms_under() {
  case "$1" in
    errors) echo "" ;;
    lists) echo "errors" ;;
    drill) echo "errors" ;;
    users) echo "errors lists" ;;
    options) echo "errors users drill" ;;
    shell) echo "errors lists drill users options" ;;
    *) echo "?" ;;
  esac
}
status=0
fail() {
  echo "$1"
  status=1
}
for folder in $layers exchange; do
  [ -d "$folder" ] || continue
  own=$(rank "$folder")
  for file in $(find "$folder" -name '*.h' -o -name '*.cpp'); do
    for used in $(sed -n 's/^#include "\([a-z0-9_]*\)\/.*/\1/p' "$file" | sort -u); do
      other=$(rank "$used")
      if [ "$other" -gt "$own" ]; then
        fail "$file includes from $used/, a layer above $folder/"
      elif [ "$other" -eq "$own" ] && [ "$used" != "$folder" ]; then
        fail "$file includes from $used/, which stands beside $folder/"
      fi
    done
  done
done
# Product code never includes what only the tests, the benchmark or the fuzz
# targets hold (tests/, bench/, fuzz/ and the folders under them that their
# builds put on the include path): a quoted include names a layer's folder or a
# file of its own folder, and no include climbs out of the folder it is in.
product="$layers exchange"
for folder in $product; do
  [ -d "$folder" ] || continue
  for file in $(find "$folder" -name '*.h' -o -name '*.cpp' -o -name '*.inc'); do
    for quoted in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file"); do
      case "$quoted" in
        */*) ;;
        *) continue ;;
      esac
      case " $product " in
        *" ${quoted%%/*} "*) ;;
        *) fail "$file includes $quoted, which is no part of the program" ;;
      esac
    done
    for angled in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$file"); do
      case "$angled" in
        tests/* | bench/* | fuzz/* | support/* | stress/* | ../* | */../* | ./*)
          fail "$file includes $angled, which is no part of the program" ;;
      esac
    done
  done
done
# The converters, the file formats and the cell and frame routines never see
# the System, and they reach the machine only through the interfaces of
# platform/ and its rooms of shared tables (code_pages/, keys/), never a
# part's own folder (posix/, terminal/, ...).
platform_rooms="code_pages keys"
for file in $(find exchange formats graphic -name '*.h' -o -name '*.cpp' 2>/dev/null); do
  grep -q '^#include "context/system.h"' "$file" && fail "$file includes context/system.h"
  for part in $(sed -n 's/^#include "platform\/\([a-z0-9_]*\)\/.*/\1/p' "$file" | sort -u); do
    case " $platform_rooms " in *" $part "*) continue ;; esac
    fail "$file includes from platform/$part/; it may use only the interfaces in platform/ and its rooms $platform_rooms"
  done
done
# A room of travo/ uses only the rooms below it; every file is in a room.
for file in $(find travo -name '*.h' -o -name '*.cpp'); do
  room=$(echo "$file" | cut -d/ -f2)
  allowed=$(rooms_under "$room")
  if [ "$allowed" = "?" ] || [ "$room" = "$(basename "$file")" ]; then
    fail "$file is in no room of travo/"
    continue
  fi
  for used in $(sed -n 's/^#include "travo\/\([a-z0-9_]*\)\/.*/\1/p' "$file" | sort -u); do
    [ "$used" = "$room" ] && continue
    case " $allowed " in
      *" $used "*) ;;
      *) fail "$file includes from travo/$used/, which travo/$room/ may not use" ;;
    esac
  done
done
exit $status
