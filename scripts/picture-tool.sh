# Sourced by the picture scripts, from the repository root: builds the picture tool in
# build/debug (or $PLEXARO_BUILD_DIR) and makes a temporary folder, removed on exit, with a
# private run folder for the tool's single-instance lock.
build=${PLEXARO_BUILD_DIR:-build/debug}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
fi
cmake --build "$build" --target plexaro_screenshot

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/run"
