#!/bin/sh
# The picture tool as the gallery script drives it: it writes a fixture project, lists the views
# of that project (the conflict, condition, gate and content editor views among them, each line a name, its
# arguments and a caption) and writes a picture of every view listed.
# Usage: GalleryViews.sh <picture tool> <resources folder> <fresh data folder>
tool=$1
resources=$2
data=$3
rm -rf "$data"
mkdir -p "$data/run" "$data/program" "$data/pictures"
chmod 700 "$data/run"
cp -r "$resources/." "$data/program/"
export PLEXARO_DATA_DIR="$data/root" XDG_RUNTIME_DIR="$data/run" QT_QPA_PLATFORM=offscreen

fail() {
    echo "$1"
    cat "$data/views" "$data/err.txt" 2>/dev/null
    exit 1
}

run() {
    timeout 60 "$tool" --program-folder "$data/program" "$@" 2>>"$data/err.txt"
}

run --make-project "$data/Gallery.prj" || fail "no fixture project"
[ -s "$data/Gallery.prj" ] || fail "the fixture project is empty"
run --project "$data/Gallery.prj" --list >"$data/views" || fail "no view list"
grep -q "^CConflictDlg	--dialog conflict	" "$data/views" || fail "the conflict dialog is not listed"
grep -q "^CTriggerSettingDlg	--dialog condition	" "$data/views" || fail "the condition dialog is not listed"
grep -q "^CLogicSelectedDlg	--dialog gate	" "$data/views" || fail "the gate dialog is not listed"
grep -q "^CEventBaseTypeSettingDlg	--dialog action	" "$data/views" || fail "the action dialog is not listed"
grep -q "^CTFContentSetting	--dialog content	" "$data/views" || fail "the content editor is not listed"
grep -q "^CTFContentSettingSMS	--dialog content-sms	" "$data/views" || fail "the SMS content editor is not listed"
grep -q "^CP2PRuleSettingDlg	--dialog p2p-rule	" "$data/views" || fail "the peer-to-peer rule dialog is not listed"
tab=$(printf '\t')
while IFS="$tab" read -r name args caption; do
    [ -n "$caption" ] || fail "no caption for $name"
    # shellcheck disable=SC2086 # the arguments as the tool printed them
    run --project "$data/Gallery.prj" $args --out "$data/pictures/$name.png" || fail "no picture of $name"
    head -c 8 "$data/pictures/$name.png" | od -An -c | grep -q 'P   N   G' || fail "$name.png is no PNG"
done <"$data/views"
run --project "$data/Gallery.prj" --dialog none --out "$data/pictures/none.png" && fail "an unknown dialog was written"
run --bogus 2>/dev/null && fail "an unknown argument was accepted"
exit 0
