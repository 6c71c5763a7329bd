#!/usr/bin/env bash
# Builds one libFuzzer target (clang, with the sanitizers) and runs it for a while.
# Seed pictures are made here, so no sample files live in the repository.
# Usage: scripts/fuzz.sh TARGET [SECONDS]     e.g. scripts/fuzz.sh bmp_fuzz 300
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS]}
seconds=${2:-120}
build=build-fuzz

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DPICTORIA_FUZZ=ON -DPICTORIA_BENCH=OFF
fi
cmake --build "$build" --target "$target"

seeds=$build/seeds/$target
corpus=$build/corpus/$target
mkdir -p "$seeds" "$corpus"
picture() { convert -size "$1" plasma:fractal -seed 7 "${@:2}"; }
case $target in
  bmp_fuzz)
    picture 7x5 -type TrueColor "BMP3:$seeds/rgb24.bmp"
    picture 9x4 -type Palette -colors 16 "BMP3:$seeds/pal4.bmp"
    picture 6x6 -type Palette -colors 200 "BMP3:$seeds/pal8.bmp"
    picture 5x3 -type Palette -colors 200 -compress RLE "BMP3:$seeds/rle8.bmp"
    picture 4x4 -type Bilevel "BMP3:$seeds/mono.bmp"
    picture 5x5 -alpha set -define bmp:format=bmp4 "BMP:$seeds/rgba32.bmp"
    ;;
  pixlode_read_fuzz)
    picture 16x16 -quality 90 "$seeds/baseline.jpg"
    picture 17x9 -interlace Plane -sampling-factor 2x2 "$seeds/progressive.jpg"
    picture 8x8 -colorspace Gray "$seeds/grey.jpg"
    picture 9x7 -colorspace CMYK "$seeds/cmyk.jpg"
    picture 7x5 -type TrueColor "BMP3:$seeds/not-a-jpeg.bmp"
    ;;
  exif_fuzz)
    # One orientation entry in each byte order, as the APP1 segment holds it.
    printf 'Exif\0\0II*\0\10\0\0\0\1\0\22\1\3\0\1\0\0\0\6\0\0\0\0\0\0\0' > "$seeds/intel.exif"
    printf 'Exif\0\0MM\0*\0\0\0\10\0\1\1\22\0\3\0\0\0\1\0\10\0\0\0\0\0\0' > "$seeds/motorola.exif"
    ;;
  iff_fuzz)
    cmake --build "$build" --target pictoria-cli
    cli=$(find "$build" -type f -name pictoria-cli -perm -u+x | head -1)
    for layout in create create-1.0; do
      file=$seeds/$layout.iff
      rm -f "$file"
      "$cli" iff "$layout" "$file"
      printf 'first payload' | "$cli" iff put "$file" STR# 128 "Strings"
      printf '\x01\x02\x03\x04' | "$cli" iff put "$file" SPR2 200 "Sprite"
      printf 'x' | "$cli" iff put "$file" STR# 129 "More"
      "$cli" iff remove "$file" STR# 129
    done
    ;;
esac

exe=$(find "$build" -type f -name "$target" -perm -u+x | head -1)
"$exe" -max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=1 "$corpus" "$seeds"
