#!/usr/bin/env bash
# Writes the README's picture of the main window (docs/main-window.png, or the path given): the
# window is started offscreen, as the program starts it, with a temporary program-data root, and
# shows one configuration of a shipped model. Builds the picture tool in build/debug first, and
# then writes the gallery (scripts/gallery.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/main-window.png}
. scripts/picture-tool.sh
mkdir -p "$(dirname "$out")"
PLEXARO_DATA_DIR="$tmp/data" XDG_RUNTIME_DIR="$tmp/run" QT_QPA_PLATFORM=offscreen \
  "$build/bin/plexaro_screenshot" "$out"
echo "wrote $out"

# The gallery of every page the program opens, and its section of the README.
scripts/gallery.sh
