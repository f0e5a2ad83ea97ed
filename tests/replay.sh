#!/usr/bin/env bash
# Runs one key script through the headless backend and compares the screens
# it prints with the expected ones kept beside it (NAME.keys -> NAME.screens).
#
#   tests/replay.sh BINARY tests/replay/NAME.keys [--bless]
#
# The program runs in a fresh directory holding the files of data/; a
# NAME.kconfig beside the script replaces kconfig.kel, a NAME.files directory
# adds its files. NAME.args holds extra arguments (such as --adapter cga).
# NAME.env holds VAR=VALUE lines set for the run (@WORK@ stands for the run's
# directory). Each file of a NAME.expect directory must be left in the run's
# directory byte for byte; each file named in NAME.check must pass
# `kelvor3 --check`.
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

envs=()
if [ -f "$base.env" ]; then
  while IFS= read -r line; do
    [ -n "$line" ] && envs+=("${line//@WORK@/$work}")
  done < "$base.env"
fi

actual=$work/actual.screens
reported=$work/actual.diagnostics
(cd "$work" && env "${envs[@]}" "$bin" --replay "$script" "${args[@]}" > "$actual" 2> "$reported")
status=$?
diagnostics=$base.diagnostics
expect_status=0
[ -f "$base.status" ] && expect_status=$(cat "$base.status")

if [ "$bless" = --bless ]; then
  cp "$actual" "$expected"
  echo "blessed $expected (exit status $status)"
  if [ -d "$base.expect" ]; then
    for f in "$base.expect"/*; do cp "$work/$(basename "$f")" "$f" && echo "blessed $f"; done
  fi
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
if [ -d "$base.expect" ]; then
  for f in "$base.expect"/*; do
    name=$(basename "$f")
    if ! cmp "$f" "$work/$name"; then
      echo "file $name differs from $f:"
      diff -u <(cat -A "$f") <(cat -A "$work/$name" 2>/dev/null) | head -n 60
      exit 1
    fi
  done
fi
if [ -f "$base.check" ]; then
  while IFS= read -r name; do
    [ -z "$name" ] && continue
    if ! (cd "$work" && "$bin" --check "$name"); then
      echo "kelvor3 --check refused $name"
      exit 1
    fi
  done < "$base.check"
fi
exit 0
