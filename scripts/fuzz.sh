#!/usr/bin/env bash
# Builds one libFuzzer target (clang, with the sanitizers) and runs it for a while.
# Seed pictures are made here, so no sample files live in the repository.
# Usage: scripts/fuzz.sh TARGET [SECONDS [RUNS]]     e.g. scripts/fuzz.sh bmp_fuzz 300
# With RUNS the campaign ends after that many executions or SECONDS, whichever comes first.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS [RUNS]]}
seconds=${2:-120}
runs=${3:--1}
build=build-fuzz

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DPICTORIA_FUZZ=ON -DPICTORIA_BENCH=OFF
fi
cmake --build "$build" --target "$target"

seeds=$build/seeds/$target
corpus=$build/corpus/$target
mkdir -p "$seeds" "$corpus"
picture() { convert-im6.q16 -size "$1" plasma:fractal -seed 7 "${@:2}"; }
# The command-line tool; any build of it makes the same files, the plain one is quicker.
cli() {
  local tool=build/program/pictoria-cli
  if [ ! -x "$tool" ]; then
    cmake --build "$build" --target pictoria-cli >&2
    tool=$(find "$build" -type f -name pictoria-cli -perm -u+x | head -1)
  fi
  "$tool" "$@"
}
# A painting exported from a made-up picture, for the targets that read the save's output.
exported() {
  local object=$build/seeds/export/seed.iff
  if [ ! -f "$object" ]; then
    picture 64x48 -type TrueColor "BMP3:$build/seeds/seed.bmp"
    cli export --jobs 1 --out "$build/seeds/export" "$build/seeds/seed.bmp" >&2
  fi
  echo "$object"
}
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
  picture_rows_fuzz)
    picture 7x5 -type TrueColor "BMP3:$seeds/rgb24.bmp"
    picture 33x9 -type Palette -colors 200 -compress RLE "BMP3:$seeds/rle8.bmp"
    picture 19x13 "PNG24:$seeds/rgb.png"
    picture 17x11 -alpha set -channel A -evaluate set 50% -depth 16 "PNG64:$seeds/deep.png"
    picture 23x9 -interlace PNG "$seeds/interlaced.png"
    picture 21x14 -compress Zip "$seeds/deflate.tiff"
    picture 40x40 -define tiff:tile-geometry=16x16 "$seeds/tiles.tiff"
    picture 19x13 -quality 70 "$seeds/lossy.webp"
    picture 15x9 -define webp:lossless=true "$seeds/lossless.webp"
    ;;
  heif_fuzz)
    # ImageMagick writes both through the same libheif.
    picture 16x12 -quality 80 "$seeds/photo.heic"
    picture 9x7 -quality 60 "$seeds/photo.avif"
    picture 8x8 -alpha set -channel A -evaluate set 50% "$seeds/see-through.heic"
    ;;
  exif_fuzz)
    # One orientation entry in each byte order, as the APP1 segment holds it.
    printf 'Exif\0\0II*\0\10\0\0\0\1\0\22\1\3\0\1\0\0\0\6\0\0\0\0\0\0\0' > "$seeds/intel.exif"
    printf 'Exif\0\0MM\0*\0\0\0\10\0\1\1\22\0\3\0\0\0\1\0\10\0\0\0\0\0\0' > "$seeds/motorola.exif"
    ;;
  iff_fuzz)
    for layout in create create-1.0; do
      file=$seeds/$layout.iff
      rm -f "$file"
      cli iff "$layout" "$file"
      printf 'first payload' | cli iff put "$file" STR# 128 "Strings"
      printf '\x01\x02\x03\x04' | cli iff put "$file" SPR2 200 "Sprite"
      printf 'x' | cli iff put "$file" STR# 129 "More"
      cli iff remove "$file" STR# 129
    done
    ;;
  wave_fuzz)
    fmt='fmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0'
    printf "RIFF\x2a\0\0\0WAVE${fmt}data\x06\0\0\0\x01\x02\x03\x04\x05\x06" > "$seeds/pcm.wav"
    printf "RIFF\x34\0\0\0WAVELIST\x03\0\0\0abc\0${fmt}data\x03\0\0\0\x01\x02\x03\0" > "$seeds/odd.wav"
    ;;
  strings_fuzz)
    # The first byte picks the reading mode (Fuzz target's comment); then a payload.
    printf '\x00\x02\x00\x03one\x03two' >"$seeds/counted.bin"
    printf '\x02\xff\xff\x02\x00one\0two\0' >"$seeds/cstrings.bin"
    printf '\x0a\xff\xfe\x00\x01a\0note\0' >"$seeds/commented-big-endian.bin"
    printf '\x16\xfd\xff\x04\x00\x01a\0\0\x01b\0c\0\x02x\0\0\x01d\0\0' >"$seeds/languages.bin"
    printf '\x01^first^ between ^second^' >"$seeds/caret.bin"
    printf '\x00description\0name\0' >"$seeds/old-catalog.bin"
    ;;
  profile_fuzz)
    printf '[Picture]\r\nSelection=Classic\\Preview.bmp\r\n[Texture]\r\nDefault="Classic\\Default.bmp"\r\nLRFlip=1\r\nSizeX=256\r\nSizeY=128\r\nWidth=+200\r\nHeight=-86x\r\n[Models]\r\nPicture=Classic\\Picture\r\nFrame = Classic\\Frame \r\n; comment\r\n[frame]\r\ncolor=3\r\nColor=4\r\n' >"$seeds/style.pcs"
    printf 'no section=1\n[Unclosed\nkey=value\n[]\n=empty key\n' >"$seeds/odd.pcs"
    ;;
  xfile_fuzz | xfile_texture_fuzz)
    mesh=$build/seeds/mesh.x
    cat >"$mesh" <<'MESH'
xof 0302txt 0032
template Mesh { <3D82AB44-62DA-11cf-AB39-0020AF71E433> DWORD nVertices; array Vector vertices[nVertices]; [...] }
Material Red { 1.0;0.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
Frame Root {
  FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 10,0,0,1;; }
  Mesh Square {
    4; -1;1;0;, 1;1;0;, 1;-1;0;, -1;-1;0;;
    1; 4;0,1,2,3;;
    MeshNormals { 1; 0;0;-1;; 1; 4;0,0,0,0;; }
    MeshTextureCoords { 4; 0;0;, 1.5;-0.25;, 1;1;, 0;1;; }
    MeshMaterialList { 1; 1; 0;; { Red } }
  }
}
Mesh Triangle {
  3; 0;0;5;, 1;0;5;, 0;-1;5;;
  1; 3;0,1,2;;
  MeshMaterialList { 1; 1; 0;; Material { 0.0;1.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; } }
}
MESH
    if [ "$target" = xfile_fuzz ]; then
      cp "$mesh" "$seeds/mesh.x"
    else
      # Two bytes of text length, the mesh, then the frame texture.
      picture 8x8 -type TrueColor "BMP3:$build/seeds/texture.bmp"
      length=$(stat -c %s "$mesh")
      { printf "\\x$(printf %02x $((length & 255)))\\x$(printf %02x $((length >> 8)))"
        cat "$mesh" "$build/seeds/texture.bmp"; } >"$seeds/textured.bin"
    fi
    ;;
  fuzz_export_sprite2 | fuzz_export_sprite2_sheet)
    cli iff get "$(exported)" SPR2 100 >"$seeds/painting.spr2"
    ;;
  fuzz_export_draw_groups)
    cli iff get "$(exported)" DGRP 100 >"$seeds/painting.dgrp"
    ;;
  fuzz_export_template)
    cp build/program/EWPaintingTemplate.iff "$seeds/template.iff" 2>/dev/null ||
      cp "$(find "$build" -name EWPaintingTemplate.iff | head -1)" "$seeds/template.iff"
    cp "$(exported)" "$seeds/painting.iff"
    ;;
esac

case $target in
  fuzz_export_sprite2 | fuzz_export_sprite2_sheet)
    rss_mb=512
    # Freed blocks wait in a smaller quarantine before reuse: these targets free a picture
    # per input, and fresh pages for each one made them several times slower.
    export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16} ;;
  # Its readers hold a row or a band of a picture, never the whole of it.
  picture_rows_fuzz) rss_mb=512 ;;
  *) rss_mb=4096 ;;
esac
exe=$(find "$build" -type f -name "$target" -perm -u+x | head -1)
# Crashing, slow and oversized inputs land in the build folder, never in the working tree.
# An input that takes more than 10 seconds is a finding; so is one that needs more than 512 MB
# in the sprite targets, whose readers bound their work by what the file holds (the picture
# readers may rightly take a few hundred MB for a picture at their size limit).
artifacts=$build/artifacts/$target
mkdir -p "$artifacts"
"$exe" -max_total_time="$seconds" -runs="$runs" -rss_limit_mb="$rss_mb" -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$corpus" "$seeds"
