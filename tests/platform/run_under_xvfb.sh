#!/bin/sh
# Runs a command on a private virtual X server (Xvfb, no window manager),
# so that the tests that need a real window run on machines without a
# display. The server's number is the first free one; it ends with the
# command.
set -eu
dir=$(mktemp -d)
fifo="$dir/display"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >"$dir/log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$dir"' EXIT
number=""
read -r number <"$fifo" || true
if [ -z "$number" ]; then
  echo "run_under_xvfb: Xvfb did not start:" >&2
  cat "$dir/log" >&2
  exit 1
fi
DISPLAY=":$number" "$@"
