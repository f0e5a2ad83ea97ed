#!/usr/bin/env bash
# The real-terminal smoke test: the key probe and the program itself in tmux,
# keys sent, the pane captured; checks key decoding, the too-small notice,
# glyphs, and that the terminal is restored after the end and after SIGTERM.
#
#   tests/smoke_tmux.sh BUILD_DIR
#
# Skips (exit 0) when tmux is missing; exits 1 with the pane shown on failure.
set -u

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
probe=$build/keyprobe
program=$build/kelvor3

if ! command -v tmux > /dev/null 2>&1; then
  echo "smoke_tmux: tmux is not installed; skipped"
  exit 0
fi
for f in "$probe" "$program"; do
  if [ ! -x "$f" ]; then
    echo "smoke_tmux: FAIL: $f is not built"
    exit 1
  fi
done

export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset NO_COLOR ESCDELAY
sock=kelvor-smoke-$$
work=$(mktemp -d)
T() { tmux -L "$sock" -f /dev/null "$@"; }
cleanup() {
  T kill-server > /dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

current=""
fail() {
  echo "smoke_tmux: FAIL ($current): $*"
  echo "--- pane:"
  T capture-pane -p 2> /dev/null
  echo "---"
  exit 1
}

# Polls the pane until it shows TEXT, at most SECONDS (default 5).
waitfor() {
  local text=$1 limit=${2:-5} i
  for ((i = 0; i < limit * 20; i++)); do
    T capture-pane -p 2> /dev/null | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  return 1
}

# Polls until the pane shows TEXT on at least COUNT rows.
waitcount() {
  local text=$1 count=$2 i n
  for ((i = 0; i < 100; i++)); do
    n=$(T capture-pane -p 2> /dev/null | grep -cF -- "$text")
    [ "$n" -ge "$count" ] && return 0
    sleep 0.05
  done
  return 1
}

# Polls until the pane no longer shows TEXT.
waitgone() {
  local text=$1 i
  for ((i = 0; i < 100; i++)); do
    T capture-pane -p 2> /dev/null | grep -qF -- "$text" || return 0
    sleep 0.05
  done
  return 1
}

# Starts CMD (run in DIR) in a fresh session of WIDTH x HEIGHT, framed by the
# terminal modes before and after, its process id and its exit status, then
# a marker and a long sleep so that the pane can still be inspected.
start() {
  local dir=$1 width=$2 height=$3 cmd=$4
  T kill-server > /dev/null 2>&1
  rm -f "$work"/before "$work"/after "$work"/status "$work"/pid
  printf '%s\n' "cd '$dir' || exit 1" \
    "stty -g > '$work/before'" \
    "sh -c 'echo \$\$ > \"$work/pid\"; exec $cmd'" \
    "echo \$? > '$work/status'" \
    "stty -g > '$work/after'" \
    "echo SMOKE-ENDED" \
    "exec sleep 120" > "$work/run.sh"
  T new-session -d -x "$width" -y "$height" "bash '$work/run.sh'" || fail "tmux did not start"
}

# The program has ended with STATUS (nonzero: any but 0, as a sanitizer may
# report a fatal signal with its own status) and the terminal is as it was.
checkrestored() {
  local want=$1 status
  waitfor SMOKE-ENDED 10 || fail "the program did not end"
  status=$(cat "$work/status")
  if [ "$want" = nonzero ]; then
    [ "$status" != 0 ] || fail "exit status 0 after a fatal signal"
  else
    [ "$status" = "$want" ] || fail "exit status $status, expected $want"
  fi
  cmp -s "$work/before" "$work/after" ||
    fail "terminal modes not restored: $(cat "$work/before") became $(cat "$work/after")"
  local flags
  flags=$(T display -p "#{alternate_on} #{cursor_flag} #{mouse_any_flag}")
  [ "${flags%% *}" = 0 ] || fail "the alternate screen is still on (flags: $flags)"
  [ "$(T display -p '#{cursor_flag}')" = 1 ] || fail "the cursor is still hidden"
  [ "$(T display -p '#{mouse_any_flag}')" = 0 ] || fail "mouse reporting is still on"
}

# Sends a key by its tmux name and waits for the probe's line for it.
probekey() {
  local key=$1 line=$2 count=${3:-1}
  T send-keys "$key"
  waitcount "$line" "$count" || fail "$key did not show \"$line\""
}

current="key decoding"
start "$work" 80 25 "'$probe'"
waitfor "keyprobe: press keys" || fail "the key probe did not start"
probekey F1 "key: F1 0 59"
probekey F9 "key: F10 0 68"
probekey F10 "key: F10 0 68" 2
probekey M-f "key: Alt-F 0 33"
probekey C-Left "key: CtrlLeft 0 115"
probekey C-PageUp "key: CtrlPgUp 0 132"
probekey Home "key: Home 0 71"
probekey End "key: End 0 79"
T send-keys Escape
sleep 0.2
waitfor "key: Esc 27 0" || fail "a lone Esc did not show"
T send-keys -l "¬"
waitfor "key: code:170 170 0" || fail "a typed ¬ did not become 170"
waitfor "┌─┐ ¬ → ≡" || fail "glyphs are not shown as UTF-8"
[ "$(T display -p '#{mouse_any_flag}')" = 1 ] || fail "mouse reporting is not on"
T send-keys -l $'\e[<0;12;5M\e[<0;12;5m'
waitfor "click: 5 12 1" || fail "a mouse click was not decoded"
T send-keys -l q
checkrestored 0

current="too small"
start "$work" 60 20 "'$probe'"
waitfor "needs a terminal of at least 80 x 25" || fail "no notice on a 60 x 20 terminal"
T resize-window -x 80 -y 25
waitgone "needs a terminal" || fail "the notice stayed after resizing"
waitfor "keyprobe: press keys" || fail "the screen was not redrawn after resizing"
T send-keys -l q
checkrestored 0

current="SIGTERM"
start "$work" 80 25 "'$probe'"
waitfor "keyprobe: press keys" || fail "the key probe did not start"
kill -TERM "$(cat "$work/pid")"
checkrestored 143

for sig in HUP:129 SEGV:nonzero ABRT:nonzero; do
  current="SIG${sig%%:*}"
  start "$work" 80 25 "'$probe'"
  waitfor "keyprobe: press keys" || fail "the key probe did not start"
  kill -"${sig%%:*}" "$(cat "$work/pid")"
  checkrestored "${sig##*:}"
done

current="unusable terminals"
start "$work" 80 25 "env TERM=dumb '$probe'"
waitfor '"dumb" cannot place the cursor' || fail "TERM=dumb was not refused with a message"
checkrestored 2
start "$work" 80 25 "env TERM=no-such-terminal '$probe'"
waitfor 'does not know the terminal type "no-such-terminal"' ||
  fail "an unknown TERM was not refused with a message"
checkrestored 2

current="the program"
start "$root/data" 80 25 "'$program'"
waitfor "Press any key to begin..." 10 || fail "no welcome screen"
T send-keys -l " "
# With no problem up the menus open; Esc leaves them for the input line.
waitfor "Use cursor keys or highlighted letters to move around." 10 ||
  fail "no menus after the welcome screen"
T send-keys Escape
sleep 0.2
waitfor "Enter a sentence, a slash, and a justification.  F1 = Help, F10 = Menus." 10 ||
  fail "no proof screen after the welcome screen"
for glyph in "┌" "─" "│"; do
  waitfor "$glyph" 1 || fail "the frame character $glyph is not shown"
done
# A new problem; the editor shows the sign characters as the screen signs.
T send-keys -l "NEW"
T send-keys Enter
waitfor "Enter a goal sentence." || fail "NEW did not ask for a goal"
T send-keys -l "~P>(Q<R)"
waitfor "¬P→(Q≡R)" || fail "the signs ¬ → ≡ are not shown as typed"
T send-keys Enter
waitfor "??   │  ¬P → (Q ≡ R)" || fail "the goal line is not shown"
T send-keys -l "P /A"
T send-keys Enter
waitfor "├─" || fail "no bar line ├─ below the assumption"
# Zooming: refused with the rows it needs on 25 rows, taken on 50; a terminal
# shrunk below the zoomed screen still takes keys, and ZOOM returns.
T send-keys -l "ZOOM"
T send-keys Enter
waitfor "zooming needs a terminal of at least 50 rows; this one has 25." ||
  fail "ZOOM on 25 rows did not say how many rows it needs"
T send-keys Escape
sleep 0.2
T resize-window -x 80 -y 50
T send-keys -l "ZOOM"
T send-keys Enter
waitgone "zooming needs" || fail "ZOOM on 50 rows was refused"
T resize-window -x 80 -y 30
waitfor "Or type ZOOM and press Enter to return to 25 rows." ||
  fail "no way back shown in a terminal shrunk below the zoomed screen"
T send-keys -l "ZOOM"
T send-keys Enter
waitfor "Enter a sentence, a slash, and a justification." ||
  fail "ZOOM typed behind the notice did not return to 25 rows"
T send-keys -l "STOP"
T send-keys Enter
checkrestored 0

current="the menus"
menutext="Use cursor keys or highlighted letters to move around."
# A lone Esc, then a pause longer than the wait that tells it from Alt.
escape() {
  T send-keys Escape
  sleep 0.2
}
# A left click on ROW, COL as xterm reports it (SGR): press, then release.
click() {
  T send-keys -l $'\e[<0;'"$2;$1"'M'$'\e[<0;'"$2;$1"'m'
}
start "$root/data" 80 25 "'$program'"
waitfor "Press any key to begin..." 10 || fail "no welcome screen"
T send-keys -l " "
waitfor "$menutext" 10 || fail "the menus did not open with no problem up"
escape
waitgone "$menutext" || fail "Esc did not leave the menus"
T send-keys -l "NEW"
T send-keys Enter
waitfor "Enter a goal sentence." || fail "NEW did not ask for a goal"
T send-keys -l "P"
T send-keys Enter
waitfor "??   │  P" || fail "the goal line is not shown"
for key in F10 F9; do
  T send-keys "$key"
  waitfor "$menutext" || fail "$key did not open the menus"
  escape
  waitgone "$menutext" || fail "Esc did not leave the menus opened by $key"
done
T send-keys M-f
waitfor "│ Load     │" || fail "Alt+F did not open File"
waitfor "Load a problem set" || fail "no help line for Load"
escape
waitgone "│ Load     │" || fail "Esc did not close File"
[ "$(T display -p '#{mouse_any_flag}')" = 1 ] || fail "mouse reporting is not on"
click 1 26
waitfor "│ Redraw    │" || fail "a click on the title Edit did not open it"
click 1 70
waitfor "│ Sounds  │" || fail "a click on the title Options did not open it"
click 5 72
waitfor "│ Yes │" || fail "a click on the item Frame did not open its pull-down"
click 8 76
waitgone "┌────────" || fail "a click on Frame, No did not take the frame away"
waitgone "$menutext" || fail "the menus stayed open after the click on an item"
T send-keys -l "STOP"
T send-keys Enter
checkrestored 0

current="help"
# F1 opens the index of help topics over the proof; Enter shows a topic, Esc
# leaves help with the screen exactly as it was.
start "$root/data" 80 25 "'$program'"
waitfor "Press any key to begin..." 10 || fail "no welcome screen"
T send-keys -l " "
waitfor "$menutext" 10 || fail "the menus did not open with no problem up"
escape
T send-keys -l "NEW"
T send-keys Enter
waitfor "Enter a goal sentence." || fail "NEW did not ask for a goal"
T send-keys -l "P&Q"
T send-keys Enter
waitfor "??   │  P & Q" || fail "the goal line is not shown"
sleep 0.2
before=$(T capture-pane -p)
T send-keys F1
waitfor "←↑↓→, ENTER for cross reference.  ALT+F1=previous topic.  F1=index, ESC=exit." ||
  fail "F1 did not show the help keys line"
waitfor "─ Index ─" || fail "F1 with no error did not show the index"
T send-keys Enter
waitfor "─ Help on Help ─" || fail "Enter in the index did not show its first topic"
escape
waitgone "─ Help on Help ─" || fail "Esc did not leave help"
[ "$(T capture-pane -p)" = "$before" ] || fail "the screen after help is not the screen before it"
T send-keys -l "STOP"
T send-keys Enter
checkrestored 0

current="the program and SIGTERM"
start "$root/data" 80 25 "'$program'"
waitfor "Press any key to begin..." 10 || fail "no welcome screen"
kill -TERM "$(cat "$work/pid")"
checkrestored 143

echo "smoke_tmux: all checks passed"
