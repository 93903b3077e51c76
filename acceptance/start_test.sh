#!/usr/bin/env bash
# scripts/start as a user meets it, in a terminal without a display: it prints the VNC
# line, the messenger it brings up sends nothing beyond this machine's loopback, and both
# Ctrl+C and SIGTERM end every process it started, itself included. Two starts share one
# fresh prefix and the given build.
#   start_test.sh <build folder>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
work=$(mktemp -d /tmp/suite-start-test.XXXXXX)
# Every process of a start inherits this environment entry, also those that leave its
# process group or session (Wine's, the display's).
mark=SUITE_START_TEST=$$.$RANDOM
capture_pid= terminal_pid=

fail() { echo "FAIL: $*"; [ -f "$work/out" ] && { echo "--- output of scripts/start"; cat "$work/out"; }; exit 1; }
marked() { grep -lsxzF "$mark" /proc/[0-9]*/environ | cut -d/ -f3; }
describe() { local pid; for pid in "$@"; do echo "  $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"; done; }
cleanup() {
  local pid
  set +e
  for pid in $(marked); do kill -KILL "$pid" 2>/dev/null || true; done
  WINEPREFIX=$work/prefix wineserver -k >/dev/null 2>&1 || true
  [ -n "$terminal_pid" ] && kill "$terminal_pid" 2>/dev/null
  [ -n "$capture_pid" ] && kill "$capture_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

wait_for() {  # <seconds> <what> <command...>
  local limit=$((SECONDS + $1)) what=$2
  shift 2
  until "$@"; do
    [ $SECONDS -lt $limit ] || fail "no $what within the time"
    sleep 0.5
  done
}

# Datagrams of the messenger's port on every interface of this machine's network; loopback
# traffic of other programs is not counted.
tcpdump -i any -n -l "udp port 19505 and not net 127.0.0.0/8" >"$work/capture" 2>"$work/capture.log" &
capture_pid=$!
wait_for 30 "packet capture" grep -qs 'listening on' "$work/capture.log"

# The terminal stays open after scripts/start ends, as a user's shell would keep it: a
# process left behind is not ended by the terminal's hang-up.
start_in_terminal() {
  rm -f "$work/keys" "$work/out" && mkfifo "$work/keys"
  local command
  printf -v command 'trap : INT; env %q SUITE_BUILD=%q SUITE_PREFIX=%q %q; exec sleep 600' \
    "$mark" "$build" "$work/prefix" "$root/scripts/start"
  # With job control a background command keeps Ctrl+C's signal, as in a real terminal
  # (without it, it would ignore SIGINT from the start).
  set -m
  env -u DISPLAY -u WINEPREFIX -u WINEARCH -u WINEDEBUG -u WINEDLLOVERRIDES -u WINESERVER \
    script -qfec "$command" /dev/null <"$work/keys" >"$work/out" 2>&1 &
  terminal_pid=$!
  set +m
  exec 3>"$work/keys"  # the terminal's keyboard
  wait_for 600 "VNC line" grep -q 'connect a VNC viewer to localhost:[0-9]' "$work/out"
}

messenger() { local pid; for pid in $(marked); do grep -qsa 'fernwhit.exe' "/proc/$pid/cmdline" && echo "$pid"; done; }
messenger_up() { [ -n "$(messenger)" ]; }

ends_everything() {  # <how it was ended>
  local gone=false
  for _ in $(seq 60); do
    if [ -z "$(marked)" ]; then gone=true; break; fi
    sleep 0.5
  done
  $gone || fail "after $1 these processes of scripts/start are left:
$(describe $(marked))"
  exec 3>&-
  kill "$terminal_pid" 2>/dev/null || true
  wait "$terminal_pid" 2>/dev/null || true
}

# First start: a fresh prefix; the agent starts the messenger, which announces itself at
# once and every 8 seconds.
start_in_terminal
wait_for 90 "messenger" messenger_up
sleep 10
[ -s "$work/capture" ] && fail "datagrams left loopback:
$(cat "$work/capture")"
# Also where this machine has no route out, the messenger keeps off its network.
[ "$(readlink "/proc/$(messenger | head -1)/ns/net")" != "$(readlink /proc/self/ns/net)" ] ||
  fail "the messenger runs on this machine's network"
printf '\003' >&3
ends_everything "Ctrl+C"

# Second start, the prefix reused: ended by SIGTERM to scripts/start itself.
start_in_terminal
start_pid=
for pid in $(marked); do
  [ "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" = "bash $root/scripts/start " ] && start_pid=$pid
done
[ -n "$start_pid" ] || fail "scripts/start's own process not found"
kill -TERM "$start_pid"
ends_everything "SIGTERM"
[ -s "$work/capture" ] && fail "datagrams left loopback:
$(cat "$work/capture")"
echo "PASS: VNC line shown, nothing sent beyond loopback, Ctrl+C and SIGTERM end everything"
