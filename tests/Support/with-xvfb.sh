#!/usr/bin/env bash
# Runs a command under a private Xvfb on a display number drawn at random, tried again when
# taken. `xvfb-run -a` looks for a free number and then starts the server, and tests started
# side by side now and then took the same number. Letting the server pick the lowest free number
# (-displayfd alone) has its own race: a server ending on :N removes its socket file while a new
# one already listens there, and the new server's clients then cannot connect.
# usage: with-xvfb.sh [Xvfb argument ...] -- command [argument ...]
set -uo pipefail
args=()
while (($#)) && [[ $1 != -- ]]; do
  args+=("$1")
  shift
done
if [[ ${1-} != -- ]] || (($# < 2)); then
  echo "usage: with-xvfb.sh [Xvfb argument ...] -- command [argument ...]" >&2
  exit 2
fi
shift
dir=$(mktemp -d)
xpid=
cpid=
# Ends a process and collects it: asked first, killed when it has not gone in five seconds.
stop() {
  kill "$1" 2>/dev/null || return 0
  local state
  for _ in $(seq 1 100); do
    # Gone, or ended and only waiting to be collected.
    read -r _ _ state _ 2>/dev/null <"/proc/$1/stat" || break
    [[ $state == Z ]] && break
    sleep 0.05
  done
  kill -9 "$1" 2>/dev/null
  wait "$1" 2>/dev/null
  return 0
}
cleanup() {
  [[ -n $cpid ]] && stop "$cpid"
  [[ -n $xpid ]] && stop "$xpid"
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT
# Starts a server on display $1; 0 once it listens (its number written to $dir/display).
start() {
  : >"$dir/display"
  Xvfb ":$1" -displayfd 3 -nolisten tcp "${args[@]}" 3>"$dir/display" 2>"$dir/log" &
  xpid=$!
  for _ in $(seq 1 400); do
    [[ -s $dir/display ]] && return 0
    if ! kill -0 "$xpid" 2>/dev/null; then
      wait "$xpid" 2>/dev/null
      xpid=
      return 1
    fi
    sleep 0.05
  done
  echo "with-xvfb: Xvfb named no display in 20 s" >&2
  exit 1
}
started=
for _ in $(seq 1 20); do
  if start $((1000 + RANDOM % 30000)); then
    started=1
    break
  fi
done
if [[ -z $started ]]; then
  echo "with-xvfb: Xvfb did not start" >&2
  cat "$dir/log" >&2
  exit 1
fi
# In the background, so that a signal to this script reaches the wait at once and the
# command and server go with it.
DISPLAY=:$(head -n 1 "$dir/display") "$@" &
cpid=$!
wait "$cpid"
status=$?
cpid=
exit "$status"
