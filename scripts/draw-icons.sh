#!/usr/bin/env bash
# Draws the two program icons (needs ImageMagick). The .ico files it writes
# are committed; run this only to change the pictures.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/src/resources/icons"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Program icon: a sheet of script text with a crescent moon over its corner.
convert -size 256x256 xc:none \
  -fill '#f7f7f2' -stroke '#2b3a55' -strokewidth 10 -draw "roundrectangle 40,16 200,240 18,18" \
  -stroke '#2b3a55' -strokewidth 12 -draw "line 70,90 150,90" -draw "line 70,130 170,130" \
  -draw "line 90,170 160,170" -draw "line 70,210 130,210" \
  -stroke none -fill '#1f5fbf' -draw "circle 188,188 188,244" \
  -fill '#f7f7f2' -draw "circle 208,170 208,210" \
  "$tmp/editor.png"

# Script document icon: a folded page with a small moon.
convert -size 256x256 xc:none \
  -fill white -stroke '#44546a' -strokewidth 10 -draw "polygon 48,16 168,16 216,64 216,240 48,240" \
  -fill '#d7dde6' -draw "polygon 168,16 168,64 216,64" \
  -stroke none -fill '#1f5fbf' -draw "circle 132,160 132,216" \
  -fill white -draw "circle 154,140 154,180" \
  "$tmp/document.png"

for name in editor document; do
  for size in 16 32 48; do
    convert "$tmp/$name.png" -resize ${size}x${size} "$tmp/$name-$size.png"
  done
done
convert "$tmp"/editor-{16,32,48}.png "$out/editor.ico"
convert "$tmp"/document-{16,32,48}.png "$out/script_document.ico"
convert "$tmp/editor.png" -resize 64x64 "$tmp/preview.png"
