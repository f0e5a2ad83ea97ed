#!/usr/bin/env bash
# A real printer: a private CUPS scheduler of its own (own configuration,
# spool and port), with a queue whose device is a file. A replay prints a page
# through lp (KELVOR_PRINTER unset, PATH giving lp, CUPS_SERVER naming the
# private scheduler), and what arrives in the file must be the expected page
# byte for byte.
#
#   tests/cups/print.sh BINARY
#
# Exits 77 (skipped) with a message when no scheduler can be started here.
set -u
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)

skip() {
  echo "SKIPPED: $*"
  exit 77
}

cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
lp=$(command -v lp || true)
lpadmin=$(command -v lpadmin || echo /usr/sbin/lpadmin)
[ -x "$cupsd" ] || skip "cupsd is not installed (Debian cups-daemon)"
[ -n "$lp" ] && [ -x "$lpadmin" ] || skip "lp or lpadmin is not installed (Debian cups-client)"

work=$(mktemp -d)
chmod 755 "$work"
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work"/{conf/ppd,conf/ssl,spool/tmp,cache,state,log,out,bin,run,serverbin/filter}
chmod 1777 "$work/out" "$work/spool/tmp"

# The scheduler's programs are the installed ones, and one filter that the
# queue's printer description (kelvortest.ppd) sends every job through: it
# copies the job as it is (the name is CUPS's own copying filter, which comes
# with its filters package).
for d in backend daemon notifier; do
  [ -d "/usr/lib/cups/$d" ] && ln -s "/usr/lib/cups/$d" "$work/serverbin/$d"
done
cat > "$work/serverbin/filter/gziptoany" <<'FILTER'
#!/bin/sh
# job user title copies options [file]: the job's bytes, unchanged.
if [ -n "$6" ]; then exec cat "$6"; else exec cat; fi
FILTER
chmod 755 "$work/serverbin/filter/gziptoany"

# A port nothing listens on.
port=
for _ in $(seq 1 50); do
  p=$((20000 + RANDOM % 40000))
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then port=$p; break; fi
done
[ -n "$port" ] || skip "no free port found for the scheduler"

cat > "$work/conf/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
cat > "$work/conf/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $work/conf
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
ServerBin $work/serverbin
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
SystemGroup root
CONF

"$cupsd" -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" > "$work/log/cupsd.out" 2>&1 &
pid=$!
export CUPS_SERVER=127.0.0.1:$port
up=
for _ in $(seq 1 100); do
  if ! kill -0 "$pid" 2>/dev/null; then break; fi
  if lpstat -r 2>/dev/null | grep -q "is running"; then up=1; break; fi
  sleep 0.1
done
if [ -z "$up" ]; then
  cat "$work/log/cupsd.out" "$work/log/error_log" 2>/dev/null | tail -n 5
  skip "the private CUPS scheduler did not start"
fi

printed=$work/out/printed
if ! "$lpadmin" -p kelvortest -E -v "file://$printed" -P "$here/kelvortest.ppd" > "$work/log/lpadmin.out" 2>&1 ||
   ! "$lpadmin" -d kelvortest >> "$work/log/lpadmin.out" 2>&1; then
  cat "$work/log/lpadmin.out"
  echo "FAILED: the scheduler runs but the file queue could not be made"
  exit 1
fi

# lp alone on the PATH: without KELVOR_PRINTER the program finds it there.
ln -s "$lp" "$work/bin/lp"
cp "$here"/../../data/* "$work/run/"
expected=$here/printed.page
(cd "$work/run" && env -u KELVOR_PRINTER PATH="$work/bin" CUPS_SERVER="$CUPS_SERVER" \
   "$bin" --replay "$here/print.keys" > "$work/screens")
status=$?
if [ "$status" != 0 ]; then
  echo "FAILED: the replay ended with status $status"
  tail -n 30 "$work/screens"
  exit 1
fi
if ! grep -q "^Printing successful" "$work/screens"; then
  echo "FAILED: the program did not report a successful print:"
  tail -n 30 "$work/screens"
  exit 1
fi

# The job arrives when the scheduler has run it.
size=$(stat -c %s "$expected")
for _ in $(seq 1 200); do
  [ -f "$printed" ] && [ "$(stat -c %s "$printed")" -ge "$size" ] && [ -z "$(lpstat -o 2>/dev/null)" ] && break
  sleep 0.1
done
if [ "${KELVOR_BLESS:-}" = 1 ]; then
  cp "$printed" "$expected" && echo "blessed $expected"
  exit 0
fi
if ! cmp "$expected" "$printed"; then
  echo "FAILED: what arrived at the printer's file differs from $expected:"
  diff -u <(cat -A "$expected") <(cat -A "$printed" 2>/dev/null) | head -n 40
  tail -n 5 "$work/log/error_log" 2>/dev/null
  exit 1
fi
echo "printed through a private CUPS scheduler: the page arrived byte for byte"
exit 0
