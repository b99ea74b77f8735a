#!/usr/bin/env bash
# Runs a command against a private Xvfb. The server picks a free display itself (-displayfd),
# so parallel runs never race for a number; only the server start is retried, never the
# command.
set -u
log=$(mktemp)
out=$(mktemp)
trap 'rm -f "$log" "$out"' EXIT
display=""
for attempt in 1 2 3 4 5; do
  : > "$out"
  # -noreset: the server would otherwise restart when a test closes its last window, refusing
  # the next test's connection meanwhile.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$out" 2>"$log" &
  server=$!
  for _ in $(seq 1 200); do
    [ -s "$out" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  if [ -s "$out" ]; then
    display=$(head -n 1 "$out")
    break
  fi
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  echo "with_xvfb: the X server did not start (attempt $attempt): $(tail -n 1 "$log")" >&2
  sleep 0.2
done
if [ -z "$display" ]; then
  echo "with_xvfb: no X server after 5 attempts" >&2
  exit 1
fi
DISPLAY=":$display" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit "$status"
