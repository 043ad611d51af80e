#!/usr/bin/env bash
# Renders basecalc.svg into the 16 to 256 pixel PNGs: the window's icon
# and the installed menu icon, one picture at every size. Run after editing the
# SVG and commit the PNGs with it (needs rsvg-convert: Debian librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" basecalc.svg --output "basecalc-$size.png"
done
