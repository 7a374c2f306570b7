#!/usr/bin/env bash
# Writes the README's picture of the main window (docs/main-window.png, or the path given): the
# window is started offscreen, as the program starts it, with a temporary program-data root, and
# shows one configuration of a shipped model. Builds the picture tool in build/debug first.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PLEXARO_BUILD_DIR:-build/debug}
out=${1:-docs/main-window.png}

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
fi
cmake --build "$build" --target plexaro_screenshot

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/run"
mkdir -p "$(dirname "$out")"
PLEXARO_DATA_DIR="$tmp/data" XDG_RUNTIME_DIR="$tmp/run" QT_QPA_PLATFORM=offscreen \
  "$build/bin/plexaro_screenshot" "$out"
echo "wrote $out"
