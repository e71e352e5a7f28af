#!/usr/bin/env bash
# ImageMagick's read and write times on the files the formats benchmark wrote
# (run it first with VELMOR_BENCH_FILES=<folder>), net of loading the same
# picture from ImageMagick's own cache format. Prints the best CPU time
# (user + system) of a few runs in ms and the MB/s over the 48 MB picture,
# with ImageMagick's default threads and with one thread.
#   bench/formats/imagemagick_compare.sh <folder> [runs]
set -euo pipefail
folder=$1
runs=${2:-3}
bytes=$((4000 * 3000 * 4))

best_cpu_ms() {
  local best=""
  for _ in $(seq "$runs"); do
    local t0
    t0=$( { /usr/bin/env time -f '%U %S' "$@" >/dev/null; } 2>&1 | tail -1 | awk '{print ($1 + $2) * 1000}')
    if [ -z "$best" ] || [ "$(echo "$t0 < $best" | bc)" = 1 ]; then best=$t0; fi
  done
  echo "$best"
}

cd "$folder"
convert bench_rgb24.bmp -alpha on bench.mpc
for threads in default 1; do
  limit=()
  [ "$threads" = 1 ] && limit=(-limit thread 1)
  base=$(best_cpu_ms convert "${limit[@]}" bench.mpc null:)
  echo "threads=$threads baseline mpc load ${base} ms"
  for f in bench_rgba32.bmp bench_rgb24.bmp bench_rle.tga bench_24.pcx; do
    r=$(best_cpu_ms convert "${limit[@]}" "$f" null:)
    net=$(echo "$r - $base" | bc)
    echo "threads=$threads read  $f ${net} ms $(echo "scale=1; $bytes / 1000 / $net" | bc) MB/s"
  done
  for target in BMP:out_rgba32.bmp BMP3:out_rgb24.bmp out_rle.tga out_24.pcx; do
    extra=()
    case $target in
      BMP3:*) extra=(-alpha off) ;;
      *.tga) extra=(-compress RLE) ;;
    esac
    w=$(best_cpu_ms convert "${limit[@]}" bench.mpc "${extra[@]}" "$target")
    net=$(echo "$w - $base" | bc)
    echo "threads=$threads write $target ${net} ms $(echo "scale=1; $bytes / 1000 / $net" | bc) MB/s"
  done
  w=$(best_cpu_ms convert "${limit[@]}" bench.mpc -alpha off -colors 256 -type Palette -compress None BMP3:out_indexed8.bmp)
  net=$(echo "$w - $base" | bc)
  echo "threads=$threads write indexed8 quantize ${net} ms $(echo "scale=1; $bytes / 1000 / $net" | bc) MB/s"
done
# ImageMagick has no ILBM coder: netpbm's ppmtoilbm writes the same
# 256-colour picture (without having to quantize it first).
ilbmtoppm bench.lbm > bench_256.ppm 2>/dev/null
w=$(best_cpu_ms ppmtoilbm -maxplanes 8 bench_256.ppm)
echo "netpbm ppmtoilbm write ${w} ms $(echo "scale=1; $bytes / 1000 / $w" | bc) MB/s"
