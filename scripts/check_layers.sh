#!/bin/sh
# Fails when a source file includes from a folder above its own. The layers,
# from the bottom up: platform, context, graphic, sub1, key, screen, travo, app.
cd "$(dirname "$0")/.." || exit 2
layers="platform context graphic sub1 key screen travo app"
rank() {
  i=0
  for layer in $layers; do
    [ "$layer" = "$1" ] && { echo $i; return; }
    i=$((i + 1))
  done
  echo -1
}
status=0
for folder in $layers; do
  own=$(rank "$folder")
  for file in $(find "$folder" -name '*.h' -o -name '*.cpp'); do
    for used in $(sed -n 's/^#include "\([a-z0-9_]*\)\/.*/\1/p' "$file" | sort -u); do
      other=$(rank "$used")
      if [ "$other" -gt "$own" ]; then
        echo "$file includes from $used/, a layer above $folder/"
        status=1
      fi
    done
  done
done
exit $status
