#!/usr/bin/env bash
# Runs one key script through the headless backend and compares the screens
# it prints with the expected ones kept beside it (NAME.keys -> NAME.screens).
#
#   tests/replay.sh BINARY tests/replay/NAME.keys [--bless]
#
# The program runs in a fresh directory holding the files of data/; a
# NAME.kconfig beside the script replaces kconfig.kel, a NAME.files directory
# adds its files. NAME.args holds extra arguments (such as --adapter cga).
# --bless (or KELVOR_BLESS=1) rewrites the expected screens.
set -u
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
script=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
bless=${3:-}
[ "${KELVOR_BLESS:-}" = 1 ] && bless=--bless
here=$(cd "$(dirname "$0")" && pwd)
base=${script%.keys}
expected=$base.screens

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here"/../data/* "$work"/ 2>/dev/null
[ -f "$base.kconfig" ] && cp "$base.kconfig" "$work/kconfig.kel"
[ -d "$base.files" ] && cp -r "$base.files"/. "$work"/
args=()
[ -f "$base.args" ] && read -r -a args < "$base.args"

actual=$work/actual.screens
reported=$work/actual.diagnostics
(cd "$work" && "$bin" --replay "$script" "${args[@]}" > "$actual" 2> "$reported")
status=$?
diagnostics=$base.diagnostics
expect_status=0
[ -f "$base.status" ] && expect_status=$(cat "$base.status")

if [ "$bless" = --bless ]; then
  cp "$actual" "$expected"
  echo "blessed $expected (exit status $status)"
  if [ -s "$reported" ]; then
    cp "$reported" "$diagnostics"
    echo "blessed $diagnostics:"
    cat "$reported"
  else
    rm -f "$diagnostics"
  fi
  exit 0
fi
wanted=/dev/null
[ -f "$diagnostics" ] && wanted=$diagnostics
if ! diff -u "$wanted" "$reported" > "$work/diagnostics.diff"; then
  echo "standard error is not what $(basename "$diagnostics") expects (none when absent):"
  head -n 40 "$work/diagnostics.diff"
  exit 1
fi
if [ "$status" != "$expect_status" ]; then
  echo "exit status $status, expected $expect_status"
  diff -u "$expected" "$actual" | head -n 60
  exit 1
fi
if ! diff -u "$expected" "$actual" > "$work/diff"; then
  echo "screens differ from $expected:"
  head -n 120 "$work/diff"
  exit 1
fi
exit 0
