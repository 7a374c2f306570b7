#!/usr/bin/env bash
# Writes docs/gallery/: one picture of every setting page whose class is registered and of every
# installed tab, from a fixture project, and the README's "Gallery" section between its two
# markers, in tree order. The picture tool runs offscreen with a temporary data root and a
# temporary program folder: the shipped resources plus the fixture model files of
# scripts/gallery/ (named Gallery-*.ini, for variants no shipped model reaches). Builds the
# picture tool in build/debug first.
set -euo pipefail
cd "$(dirname "$0")/.."
out=docs/gallery
. scripts/picture-tool.sh
mkdir -p "$tmp/program"
cp -r resources/. "$tmp/program/"
if compgen -G "scripts/gallery/*.ini" > /dev/null; then
  cp scripts/gallery/*.ini "$tmp/program/Model/"
fi

tool() {
  PLEXARO_DATA_DIR="$tmp/data" XDG_RUNTIME_DIR="$tmp/run" QT_QPA_PLATFORM=offscreen \
    "$build/bin/plexaro_screenshot" --program-folder "$tmp/program" "$@"
}

project="$tmp/Gallery.prj"
tool --make-project "$project"
tool --project "$project" --list > "$tmp/views"

mkdir -p "$out"
rm -f "$out"/*.png
section="$tmp/section.md"
{
  echo "Pictures of every setting page the program opens, written by \`scripts/gallery.sh\` from a"
  echo "fixture project (also run by \`scripts/screenshot.sh\`)."
  echo
} > "$section"
while IFS=$'\t' read -r name args caption; do
  [ -n "$name" ] || continue
  # shellcheck disable=SC2086 # the tool's arguments, split as it printed them
  tool --project "$project" $args --out "$out/$name.png"
  {
    echo "![$name]($out/$name.png)"
    echo
    echo "\`$name\`: $caption"
    echo
  } >> "$section"
  echo "wrote $out/$name.png"
done < "$tmp/views"

# The section between the markers is replaced; the rest of the README stays as it is.
awk -v section="$section" '
  /<!-- gallery:begin -->/ { print; while ((getline line < section) > 0) print line; skipping = 1; next }
  /<!-- gallery:end -->/ { skipping = 0 }
  !skipping { print }
' README.md > "$tmp/README.md"
grep -q '<!-- gallery:end -->' "$tmp/README.md" || { echo "README.md lacks the gallery markers" >&2; exit 1; }
cp "$tmp/README.md" README.md
echo "rewrote the README's gallery"
