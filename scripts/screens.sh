#!/usr/bin/env bash
# The wizard's window at every step and the paintings it and pictoria-cli save, for comparing
# two builds: run it for each, then compare the folders with scripts/screens.sh --compare A B.
# Usage: scripts/screens.sh [BUILD_DIR] OUT_DIR
#        scripts/screens.sh --compare OUT_A OUT_B
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--compare" ]; then
  a=$2 b=$3 status=0
  for png in "$a"/*.png; do
    name=$(basename "$png")
    diff=$(compare-im6.q16 -metric AE "$png" "$b/$name" null: 2>&1 || true)
    echo "$name: $diff pixels differ"
    [ "$diff" = "0" ] || status=1
  done
  for iff in "$a"/*.iff; do
    name=$(basename "$iff")
    # The object identifier is four bytes drawn at random per save.
    count=$(cmp -l "$iff" "$b/$name" 2>/dev/null | wc -l || true)
    sizes="$(stat -c %s "$iff") / $(stat -c %s "$b/$name")"
    echo "$name: $count bytes differ (sizes $sizes)"
    { [ "$count" -le 4 ] && [ "$(stat -c %s "$iff")" = "$(stat -c %s "$b/$name")" ]; } || status=1
  done
  exit $status
fi

build=build
[ $# -ge 2 ] && { build=$1; shift; }
out=$(realpath -m "$1")
mkdir -p "$out/pictures"
cmake --build "$build" --target wizard_screens pictoria-cli > /dev/null
# Pictures made here, the same every run: a small photo-like JPEG and a 12-megapixel one.
convert-im6.q16 -seed 7 -size 640x480 plasma:red-blue -quality 90 "$out/pictures/Small.jpg"
convert-im6.q16 -seed 7 -size 4000x3000 plasma:green-yellow -quality 90 "$out/pictures/Large.jpg"
convert-im6.q16 -seed 3 -size 300x200 plasma:white-black BMP3:"$out/pictures/Scan.bmp"
"$build/soak/wizard_screens" "$out" "$out/pictures/Small.jpg"
"$build/program/pictoria-cli" export --jobs 1 --out "$out/cli" "$out"/pictures/*
for f in "$out"/cli/*.iff; do cp "$f" "$out/cli-$(basename "$f")"; done
echo "written to $out"
