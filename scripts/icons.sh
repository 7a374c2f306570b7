#!/usr/bin/env bash
# Renders the program icon (packaging/icons/hicolor/scalable/apps/plexaro.svg) to the PNG sizes
# the desktop entry is installed with. The PNGs are kept in the repository, so only a change of
# the drawing needs this; it needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons/hicolor"
command -v rsvg-convert >/dev/null || { echo "needs rsvg-convert: apt-get install librsvg2-bin" >&2; exit 1; }
for size in 48 128 256; do
  mkdir -p "${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" scalable/apps/plexaro.svg -o "${size}x${size}/apps/plexaro.png"
  echo "wrote packaging/icons/hicolor/${size}x${size}/apps/plexaro.png"
done
