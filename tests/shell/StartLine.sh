#!/bin/sh
# The program starts offscreen with a data root of its own, shows its main window and says so in
# one line; a second start meanwhile ends at once, quietly and with 0, and the first runs on.
# Usage: StartLine.sh <program> <fresh data folder>
prog=$1
data=$2
rm -rf "$data"
mkdir -p "$data/run" "$data/Orvak/Plexaro"
chmod 700 "$data/run"
# No start-up search question and no first-start word on the previous project: either would
# wait for an answer. The stored project does not exist, so the start loads an empty one.
printf '[General]\r\nAskSearch=0\r\n[Database]\r\nPath=%s/none.prj\r\n' "$data" >"$data/Orvak/Plexaro/Profile.ini"
export PLEXARO_DATA_DIR="$data" XDG_RUNTIME_DIR="$data/run" QT_QPA_PLATFORM=offscreen

fail() {
    echo "$1"
    cat "$data/out.txt" "$data/err.txt" 2>/dev/null
    kill "$pid" 2>/dev/null
    exit 1
}

"$prog" >"$data/out.txt" 2>"$data/err.txt" &
pid=$!
i=0
while ! grep -qs '^Plexaro: ' "$data/out.txt"; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its window was shown"
    i=$((i + 1))
    [ "$i" -le 300 ] || fail "no start line within 30 s"
    sleep 0.1
done
grep -Eq '^Plexaro: [1-9][0-9]* model profiles, [1-9][0-9]* texts, .*main window shown' "$data/out.txt" \
    || fail "unexpected start line"

second=$(timeout 20 "$prog" 2>/dev/null)
rc=$?
[ "$rc" -eq 0 ] || fail "the second start ended with $rc"
[ -z "$second" ] || fail "the second start said: $second"
kill -0 "$pid" 2>/dev/null || fail "the first copy ended when the second started"

kill "$pid"
wait "$pid" 2>/dev/null
exit 0
