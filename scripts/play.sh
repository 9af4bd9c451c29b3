#!/bin/sh
# Starts the trainer on a copy of the bundled sample lists in run/, so that
# nothing the program writes lands in the repository's own files. Arguments
# go to the trainer (`--window` for the desktop window, `/M`, `--no-sound`).
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$top/run"
for sample in "$top"/samples/*; do
  [ -f "$sample" ] || continue
  [ -e "$top/run/$(basename "$sample")" ] || cp "$sample" "$top/run/"
done
cd "$top/run"
TRAVO_DRIVE_C="$top/run" exec "$top/build/travo" "$@"
