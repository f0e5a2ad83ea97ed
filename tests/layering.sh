#!/usr/bin/env bash
# The checking code in core/ looks only down: no file of it (tests aside)
# includes anything from screen/, commands/, templates/ or kit/, nor the
# modules above them all (the main cycle, the reset). Prints each offending
# include and fails when there is one.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
bad=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(screen|commands|templates|kit)/|^[[:space:]]*#[[:space:]]*include[[:space:]]*"(maincycle|reset)\.h"' \
        $(ls core/*.cpp core/*.h | grep -vE '_test\.cpp$|test\.h$') || true)
if [ -n "$bad" ]; then
  echo "checking code includes from above it:"
  echo "$bad"
  exit 1
fi
echo "layering: core/ includes nothing from screen/, commands/, templates/ or kit/"
