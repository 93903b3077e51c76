#!/usr/bin/env bash
# scripts/start as a user meets it, in a terminal without a display:
# - a refusal says why and starts nothing; a step that fails says why before it stops;
# - a start on a relative SUITE_PREFIX prints the VNC line, and the messenger it brings up
#   sends nothing beyond this machine's loopback;
# - a second start on the same prefix refuses, names the first one's VNC line and leaves
#   the first running;
# - the README's two-machine recipe, run as written in two network namespaces of the
#   test's own, gives two suites whose messengers each list the other;
# - Ctrl+C and SIGTERM end every process a start began, itself included, without a job
#   notice.
#   start_test.sh <build folder>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
work=$(mktemp -d /tmp/suite-start-test.XXXXXX)
# Every process of a start inherits this environment entry, also those that leave its
# process group or session (Wine's, the display's).
mark=SUITE_START_TEST=$$.$RANDOM
# The recipe's network namespaces under names of the test's own (a veth name holds 15
# characters).
ns_a=fwt$$a ns_b=fwt$$b
capture_pid=
declare -A terminal_pid=()

fail() {
  local out
  echo "FAIL: $*"
  for out in "$work"/*.out; do [ -f "$out" ] && { echo "--- $(basename "$out")"; cat "$out"; }; done
  exit 1
}
# (Processes that end meanwhile make grep report an error.)
marked() { { grep -lsxzF "$mark" /proc/[0-9]*/environ || true; } | cut -d/ -f3; }
describe() { local pid; for pid in "$@"; do echo "  $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"; done; }
cleanup() {
  local pid prefix
  set +e
  for pid in $(marked); do kill -KILL "$pid" 2>/dev/null || true; done
  for prefix in "$work"/prefix "$work"/broken "$work"/build/wineprefix-b; do
    WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
  done
  for pid in "${terminal_pid[@]}"; do kill "$pid" 2>/dev/null; done
  [ -n "$capture_pid" ] && kill "$capture_pid" 2>/dev/null
  ip netns del "$ns_a" 2>/dev/null
  ip netns del "$ns_b" 2>/dev/null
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
nothing_left_loopback() {
  [ -s "$work/capture" ] && fail "datagrams left loopback:
$(cat "$work/capture")"
  return 0
}

# A user's environment: no display, nothing of Wine's, this build.
user_env=(env -u DISPLAY -u WINEPREFIX -u WINEARCH -u WINEDEBUG -u WINEDLLOVERRIDES -u WINESERVER
          -u SUITE_PREFIX -u SUITE_NETNS "SUITE_BUILD=$build")

# A command line typed into a terminal of its own named <name>, run from the test's
# folder; the terminal stays open after the command ends, as a user's shell would keep
# it, so a process left behind is not ended by the terminal's hang-up. Its output goes
# to $work/<name>.out, its keyboard is descriptor <fd>.
start_in_terminal() {  # <name> <fd> <command line>
  local name=$1 fd=$2 command
  rm -f "$work/$name.keys" "$work/$name.out" && mkfifo "$work/$name.keys"
  printf -v command 'trap : INT; cd %q && env %q %s; exec sleep 600' "$work" "$mark" "$3"
  # With job control a background command keeps Ctrl+C's signal, as in a real terminal
  # (without it, it would ignore SIGINT from the start).
  set -m
  "${user_env[@]}" script -qfec "$command" /dev/null <"$work/$name.keys" >"$work/$name.out" 2>&1 &
  terminal_pid[$name]=$!
  set +m
  eval "exec $fd>\"\$work/\$name.keys\""
}
# The command of a terminal has printed its VNC line, or stopped.
vnc_line_or_stop() { grep -qE 'connect a VNC viewer to localhost:[0-9]|start: stopped' "$work/$1.out"; }
wait_for_vnc_line() {  # <terminal name>
  wait_for 600 "VNC line in $1" vnc_line_or_stop "$1"
  grep -q 'connect a VNC viewer' "$work/$1.out" || fail "$1 stopped before its VNC line"
}
start_pid_of() {  # <terminal name>: scripts/start's own process in that terminal
  local pid up
  for pid in $(marked); do
    [ "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" = "bash $root/scripts/start " ] || continue
    up=$pid
    while [ "$up" -gt 1 ]; do
      [ "$up" = "${terminal_pid[$1]}" ] && { echo "$pid"; return; }
      up=$(awk '{ print $4 }' "/proc/$up/stat" 2>/dev/null || echo 1)
    done
  done
  fail "scripts/start's own process not found in $1"
}

messengers() { local pid; for pid in $(marked); do grep -qsa 'fernwhit.exe' "/proc/$pid/cmdline" && echo "$pid"; done; }
messengers_up() { [ "$(messengers | wc -l)" -ge "$1" ]; }

# Every process of the marked starts is gone, and no shell of theirs reported a job.
ends_everything() {  # <how they were ended>
  local gone=false name
  for _ in $(seq 60); do
    if [ -z "$(marked)" ]; then gone=true; break; fi
    sleep 0.5
  done
  $gone || fail "after $1 these processes of scripts/start are left:
$(describe $(marked))"
  for name in "${!terminal_pid[@]}"; do
    grep -E 'Killed|Terminated' "$work/$name.out" && fail "a job notice after $1 in $name"
    kill "${terminal_pid[$name]}" 2>/dev/null || true
    wait "${terminal_pid[$name]}" 2>/dev/null || true
  done
  terminal_pid=()
}

# A refusal starts nothing, so it does not say that it stopped.
status=0
(cd "$work" && "${user_env[@]}" DISPLAY=localhost:10.0 "$root/scripts/start" >"$work/refused.out" 2>&1) || status=$?
[ "$status" -eq 1 ] && grep -q 'is reached over the network' "$work/refused.out" &&
  ! grep -q 'stopped' "$work/refused.out" || fail "a display over TCP is not refused as it should be"
rm -f "$work/refused.out"

# A step that fails says why: this prefix cannot be made (its dosdevices is a file).
mkdir -p "$work/broken" && touch "$work/broken/dosdevices"
status=0
(cd "$work" && "${user_env[@]}" SUITE_PREFIX=broken timeout 300 "$root/scripts/start" >"$work/broken.out" 2>&1) ||
  status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "a start on a broken prefix ended with $status"
grep -q "^start: Wine prefix $work/broken \.\.\. failed" "$work/broken.out" &&
  grep -q 'kernel32' "$work/broken.out" && grep -q '^start: stopped' "$work/broken.out" ||
  fail "the failed step's reason is not shown"
rm -f "$work/broken.out"

# First start: a fresh prefix given relative to the current folder; the agent starts the
# messenger, which announces itself at once and every 8 seconds.
start_in_terminal first 3 "SUITE_PREFIX=prefix $(printf %q "$root/scripts/start")"
wait_for_vnc_line first
wait_for 90 "messenger" messengers_up 1
[ -f "$work/prefix/system.reg" ] || fail "the relative prefix was not made in the current folder"
# Also where this machine has no route out, the messenger keeps off its network.
[ "$(readlink "/proc/$(messengers | head -1)/ns/net")" != "$(readlink /proc/self/ns/net)" ] ||
  fail "the messenger runs on this machine's network"

# No shell waits on a program of the suite: one would report the program's end as a job
# notice in the terminal.
for pid in $(marked); do
  grep -qsaE '(pellucor|qvagent32)\.exe' "/proc/$pid/cmdline" || continue
  parent=$(awk '{ print $4 }' "/proc/$pid/stat" 2>/dev/null) || continue
  [ "$(cat "/proc/$parent/comm" 2>/dev/null)" = bash ] && fail "a shell waits on $(describe "$pid")"
done

# A second start on the same prefix refuses at once, says how to reach the first, and
# leaves every process of the first running.
before=$(marked | sort)
status=0
(cd "$work" && "${user_env[@]}" SUITE_PREFIX="$work/prefix" timeout 60 "$root/scripts/start" >"$work/second.out" 2>&1) ||
  status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "the second start ended with $status"
vnc=$(grep -o 'connect a VNC viewer to localhost:[0-9]*' "$work/first.out" | head -1)
grep -q 'already runs from this folder' "$work/second.out" && grep -qF "$vnc" "$work/second.out" ||
  fail "the second start does not say that the first runs and how to reach it"
grep -q 'stopped' "$work/second.out" && fail "the second start, which started nothing, says it stopped"
for pid in $before; do
  kill -0 "$pid" 2>/dev/null || fail "the second start ended process $pid of the first"
done
rm -f "$work/second.out"
# Announcements come at once and every 8 seconds.
sleep 10
nothing_left_loopback
printf '\003' >&3
exec 3>&-
ends_everything "Ctrl+C"

# The README's recipe for two machines, as written there, with the test's names for the
# two network namespaces.
recipe=$(awk '/^On one machine it can be tried/ { on = 1; next }
             on && /^    / { print substr($0, 5); seen = 1; next }
             on && seen && /^[^ ]/ { exit }' "$root/README.md" | sed -e "s/fw-a/$ns_a/g" -e "s/fw-b/$ns_b/g")
grep -q 'scripts/start' <<<"$recipe" || fail "no recipe found in the README"
sh -ec "$(grep -v -e 'scripts/start' -e '^#' <<<"$recipe")" || fail "the recipe's networks were not made"
starts=$(grep 'scripts/start' <<<"$recipe" | sed "s|scripts/start|$(printf %q "$root/scripts/start")|")
[ "$(wc -l <<<"$starts")" -eq 2 ] || fail "the recipe does not start two suites"
# The first side runs from the test's prefix; the second names its own.
start_in_terminal side-a 4 "SUITE_PREFIX=prefix $(sed -n 1p <<<"$starts")"
wait_for_vnc_line side-a
start_in_terminal side-b 5 "$(sed -n 2p <<<"$starts")"
wait_for_vnc_line side-b
[ -f "$work/build/wineprefix-b/system.reg" ] || fail "the second side's prefix is not where the recipe puts it"
# Each side's own display: two VNC lines on two ports.
[ "$(cat "$work"/side-*.out | grep -o 'localhost:[0-9]*' | sort -u | wc -l)" -ge 2 ] ||
  fail "both sides give the same VNC port"

online() {  # <prefix>: the names its messenger lists
  WINEPREFIX=$1 WINEARCH=win32 WINEDEBUG=-all wine "$build/win/bin/users_online.exe" 2>/dev/null | tr -d '\r'
}
lists_each_other() {
  online "$work/prefix" | grep -qix 'peer-b' && online "$work/build/wineprefix-b" | grep -qix "$(hostname -s)"
}
wait_for 90 "listing of each side by the other" lists_each_other
nothing_left_loopback

# One side ended by SIGTERM to scripts/start itself, the other by Ctrl+C.
kill -TERM "$(start_pid_of side-a)"
printf '\003' >&5
exec 4>&- 5>&-
ends_everything "SIGTERM and Ctrl+C"
nothing_left_loopback
echo "PASS: a failed step says why; a relative prefix works; a second start refuses and leaves the first;" \
  "the README's recipe lists each side on the other; nothing sent beyond loopback; Ctrl+C and SIGTERM end everything"
