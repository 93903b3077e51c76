#!/usr/bin/env bash
# scripts/start as a user meets it, in a terminal without a display:
# - a refusal says why and starts nothing, also for a display the suite's programs cannot
#   open; a step that fails says why before it stops, and so do programs that show no
#   window; each ends with status 1;
# - a start on a relative SUITE_PREFIX prints the VNC line, and the messenger it brings up
#   sends nothing beyond this machine's loopback;
# - a second start on the same prefix refuses, names the first one's VNC line and leaves
#   the first running;
# - the README's two-machine recipe, run as written in two network namespaces of the
#   test's own, gives two suites whose messengers each list the other;
# - Ctrl+C and SIGTERM end every process a start began, itself included, without a job
#   notice; a start killed by SIGKILL leaves nothing a next start on its prefix would end
#   silently: what it began ends by itself, or the next start refuses and says how;
# - the README's registry lines, run as written, read the suite's registry and open the
#   registry editor on its display.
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
# X servers the test starts for the display cases.
x_servers=()

fail() {
  local out
  echo "FAIL: $*"
  for out in "$work"/*.out; do [ -f "$out" ] && { echo "--- $(basename "$out")"; cat "$out"; }; done
  exit 1
}
# (Processes that end meanwhile make grep report an error.)
marked() { { grep -lsxzF "$mark" /proc/[0-9]*/environ || true; } | cut -d/ -f3; }
# The processes of the start in the terminal <name>, its shell and terminal not counted.
marked_in() {
  local pid
  for pid in $(marked); do
    grep -qsxzF "SUITE_START_TERMINAL=$1" "/proc/$pid/environ" && echo "$pid"
  done
}
describe() { local pid; for pid in "$@"; do echo "  $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"; done; }
cleanup() {
  local pid prefix
  set +e
  for pid in $(marked); do kill -KILL "$pid" 2>/dev/null || true; done
  for pid in "${x_servers[@]}"; do kill "$pid" 2>/dev/null; done
  for prefix in "$work"/build/wineprefix "$work"/broken "$work"/refused "$work"/build/wineprefix-b; do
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
  printf -v command 'trap : INT; cd %q && env %q %q %s; exec sleep 600' "$work" "$mark" "SUITE_START_TERMINAL=$name" "$3"
  # With job control a background command keeps Ctrl+C's signal, as in a real terminal
  # (without it, it would ignore SIGINT from the start).
  set -m
  "${user_env[@]}" script -qfec "$command" /dev/null <"$work/$name.keys" >"$work/$name.out" 2>&1 &
  terminal_pid[$name]=$!
  set +m
  eval "exec $fd>\"\$work/\$name.keys\""
}
# The command of a terminal has printed its VNC line, or stopped.
vnc_line_or_stop() { grep -qE 'connect a VNC viewer to localhost:[0-9]|start: stopped|stops here' "$work/$1.out"; }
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

# A start without a terminal, from the test's folder: run_start <name> [<VAR=value>...]
# [<wrapper command>...]; its output goes to $work/<name>.out, its exit status to status.
# Its prefix is in the test's folder, unless one is given.
run_start() {
  local name=$1
  shift
  status=0
  (cd "$work" && "${user_env[@]}" "$mark" SUITE_PREFIX=refused "$@" timeout 300 "$root/scripts/start" \
    >"$work/$name.out" 2>&1) ||
    status=$?
}
# A display number with no X server and no lock file of one.
free_display() {
  local n
  for n in $(seq 200 299); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo "$n"; return; }
  done
  fail "no free display number"
}
x_server() {  # <display number> <Xvfb options...>: an X server of the test's own
  local n=$1
  shift
  Xvfb ":$n" -nolisten tcp "$@" >>"$work/x-servers.log" 2>&1 &
  x_servers+=($!)
}

# Refusals: each says why, starts nothing (so it does not say that it stopped), ends with
# status 1 and leaves no process behind. The displays: one that is not there (also for
# root without CAP_SYS_ADMIN, which gets the suite's network through a user namespace),
# one whose X server refuses this user without its cookie, one reached only through an
# abstract socket (none in the suite's network), one over TCP.
missing=$(free_display)
cookie_display=$((missing + 1))
xauth -f "$work/cookie" add ":$cookie_display" . "$(mcookie)" 2>/dev/null
x_server "$cookie_display" -auth "$work/cookie"
abstract_display=$((missing + 2))
x_server "$abstract_display" -nolisten unix
wait_for 30 "X servers of the test" sh -c "XAUTHORITY=$work/cookie xdpyinfo -display :$cookie_display &&
  xdpyinfo -display :$abstract_display" >/dev/null 2>&1
mkdir -p "$work/read-only"
read_only=(unshare --mount sh -c 'mount -o bind,ro "$PWD/read-only" "$PWD/read-only" && exec "$@"' sh)
while IFS='|' read -r name why setting; do
  eval "run_start $name $setting"
  grep -qE "^start: $why" "$work/$name.out" && [ "$status" -eq 1 ] &&
    ! grep -qE 'stopped|the suite runs' "$work/$name.out" ||
    fail "the start with $setting ended with $status and did not say '$why'"
  [ -z "$(marked)" ] || fail "the refused start with $setting left: $(describe $(marked))"
  rm -f "$work/$name.out"
done <<TABLE
no-display|the display :$missing cannot be opened \(unable to open display|DISPLAY=:$missing
no-cap|the display :$missing cannot be opened|DISPLAY=:$missing setpriv --bounding-set -sys_admin
no-cookie|the display :$cookie_display refuses the user $(id -un) without its cookie \(Authori|DISPLAY=:$cookie_display XAUTHORITY=$work/no-cookie
abstract|the display :$abstract_display opens on this machine's network but not from the suite's own|DISPLAY=:$abstract_display
tcp|the display localhost:10.0 is reached over the network|DISPLAY=localhost:10.0
read-only|the prefix folder $work/read-only is on a read-only file system|SUITE_PREFIX=read-only "\${read_only[@]}"
TABLE

# A step that fails says why: this prefix cannot be made (its dosdevices is a file). Its
# last lines are its own (the display's and the VNC server's are elsewhere); a failed step
# ends with status 1, whatever the status of what failed in it.
mkdir -p "$work/broken" && touch "$work/broken/dosdevices"
run_start broken SUITE_PREFIX=broken
[ "$status" -eq 1 ] || fail "a start on a broken prefix ended with $status"
grep -q "^start: Wine prefix $work/broken \.\.\. failed" "$work/broken.out" &&
  grep -q 'kernel32' "$work/broken.out" && grep -q '^start: stopped' "$work/broken.out" ||
  fail "the failed step's reason is not shown"
sed -n '/failed.*last lines/,/whole output/p' "$work/broken.out" | grep -E 'PORT=|VNC|XSERVTrans|Xlib' &&
  fail "the failed step's last lines are not its own"
rm -f "$work/broken.out"

# First start: a fresh prefix given relative to the current folder; the agent starts the
# messenger, which announces itself at once and every 8 seconds.
start_in_terminal first 3 "SUITE_PREFIX=build/wineprefix $(printf %q "$root/scripts/start")"
wait_for_vnc_line first
wait_for 90 "messenger" messengers_up 1
[ -f "$work/build/wineprefix/system.reg" ] || fail "the relative prefix was not made in the current folder"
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

# The README's registry lines, as written there, from the test's folder, where the first
# start's prefix is where the README puts it (build/wineprefix): the first one lists the
# suite's keys, the second opens the registry editor on the start's display (the number
# the start printed in place of the README's).
registry_lines=$(awk '/^## Where things live/ { on = 1; next } on && /^## / { exit }
                      on && /^    .*wine reg/ { print substr($0, 5) }' "$root/README.md")
[ "$(wc -l <<<"$registry_lines")" -eq 2 ] || fail "no registry lines found in the README:
$registry_lines"
(cd "$work" && "${user_env[@]}" sh -c "$(sed -n 1p <<<"$registry_lines")" >"$work/registry.out" 2>&1) ||
  fail "the README's registry line failed: $(cat "$work/registry.out")"
grep -qF 'HKEY_CURRENT_USER\Software\Corvel Corporation\Bellomiron\Options' "$work/registry.out" ||
  fail "the README's registry line does not list the suite's keys: $(cat "$work/registry.out")"
display=$(sed -n 's/^start: virtual display \(:[0-9]*\) and VNC server.*/\1/p' "$work/first.out")
(cd "$work" && exec "${user_env[@]}" "$mark" sh -c "$(sed -n 2p <<<"$registry_lines" | sed "s/DISPLAY=:3 /DISPLAY=$display /")" \
  >"$work/regedit.out" 2>&1) &
regedit_window() { xwininfo -display "$display" -root -tree | grep -q '("regedit.exe" '; }
wait_for 60 "registry editor's window" regedit_window
for pid in $(marked); do grep -qsa 'regedit' "/proc/$pid/cmdline" && kill "$pid"; done
wait_for 30 "end of the registry editor" eval '! regedit_window'
rm -f "$work/registry.out" "$work/regedit.out"

# A second start on the same prefix refuses at once, says how to reach the first, and
# leaves every process of the first running.
before=$(marked | sort)
status=0
(cd "$work" && "${user_env[@]}" SUITE_PREFIX="$work/build/wineprefix" timeout 60 "$root/scripts/start" >"$work/second.out" 2>&1) ||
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

# Programs that show no window: the display is there when the start checks it and gone
# before the programs start (it ends once the build is done). The start says that the
# agent ended before its window opened, shows Wine's reason, and ends with status 1.
lost_display=$(free_display)
x_server "$lost_display"
wait_for 30 "X server of the test" xdpyinfo -display ":$lost_display" >/dev/null 2>&1
(run_start lost-display SUITE_PREFIX=build/wineprefix DISPLAY=":$lost_display"; exit $status) &
started=$!
wait_for 300 "end of the build" grep -qs '^setup: built into' "$work/lost-display.out"
kill "${x_servers[-1]}"
status=0
wait "$started" || status=$?
[ "$status" -eq 1 ] || fail "a start whose programs showed no window ended with $status"
grep -q '^start: starting the agent qvagent32.exe \.\.\. failed.*ended before its window opened' "$work/lost-display.out" &&
  grep -q 'no driver could be loaded' "$work/lost-display.out" && ! grep -q 'the suite runs' "$work/lost-display.out" ||
  fail "a start whose programs showed no window does not say why"
ends_everything "programs that showed no window"
rm -f "$work/lost-display.out"

# A start killed by SIGKILL, in the middle of a step and once its suite runs: what it began
# ends by itself, and a next start on the prefix waits for that, says so and comes up.
# Its whole process group killed (as timeout -s KILL does): Wine's processes outside the
# group are left, and the next start refuses, names them and gives the line that ends them.
left_by() {  # <terminal name>: the processes of its start, other than its shells
  local pid
  for pid in $(marked_in "$1"); do
    case $(cat "/proc/$pid/comm" 2>/dev/null) in bash|sh|sleep|script|'') ;; *) echo "$pid" ;; esac
  done
}
start_on_prefix() { start_in_terminal "$1" "$2" "SUITE_PREFIX=build/wineprefix $(printf %q "$root/scripts/start")"; }
comes_up_after() {  # <terminal name> <killed one>: came up once the killed one's suite ended
  wait_for_vnc_line "$1"
  grep -q '^start: what the killed start had started has ended' "$work/$1.out" ||
    fail "$1 did not wait for the suite of the killed $2"
  [ -z "$(left_by "$2")" ] || fail "the killed $2 left: $(describe $(left_by "$2"))"
}
start_on_prefix killed-mid-step 3
wait_for 300 "virtual display in killed-mid-step" grep -qE '^start: virtual display|stopped' "$work/killed-mid-step.out"
kill -KILL "$(start_pid_of killed-mid-step)"
start_on_prefix killed-running 4
comes_up_after killed-running killed-mid-step
kill -KILL "$(start_pid_of killed-running)"
start_on_prefix group-killed 5
comes_up_after group-killed killed-running
kill -KILL -- "-$(awk '{ print $5 }' "/proc/$(start_pid_of group-killed)/stat")"
run_start after-group-kill SUITE_PREFIX=build/wineprefix
end_line=$(sed -n 's/.*End them with: \(.*\) -- then start again.*/\1/p' "$work/after-group-kill.out")
[ "$status" -eq 1 ] && grep -q 'though that start was killed' "$work/after-group-kill.out" && [ -n "$end_line" ] ||
  fail "a start after a killed process group does not refuse and say how to end what is left"
(cd "$work" && "${user_env[@]}" sh -c "$end_line") || fail "the line that ends what is left failed: $end_line"
# Their terminals report the kills, which is no fault of the start's.
exec 3>&- 4>&- 5>&-
for name in killed-mid-step killed-running group-killed; do
  kill "${terminal_pid[$name]}" 2>/dev/null || true
  unset "terminal_pid[$name]"
done
ends_everything "the line the refusal gave"
rm -f "$work"/killed-*.out "$work"/group-killed.out "$work/after-group-kill.out"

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
start_in_terminal side-a 4 "SUITE_PREFIX=build/wineprefix $(sed -n 1p <<<"$starts")"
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
  online "$work/build/wineprefix" | grep -qix 'peer-b' && online "$work/build/wineprefix-b" | grep -qix "$(hostname -s)"
}
wait_for 90 "listing of each side by the other" lists_each_other
nothing_left_loopback

# One side ended by SIGTERM to scripts/start itself, the other by Ctrl+C.
kill -TERM "$(start_pid_of side-a)"
printf '\003' >&5
exec 4>&- 5>&-
ends_everything "SIGTERM and Ctrl+C"
nothing_left_loopback
echo "PASS: displays that cannot be opened, a read-only prefix and a failed step say why; programs without a window" \
  "fail the start; a relative prefix works; the README's registry lines work; a second start refuses and leaves the" \
  "first; a killed start leaves nothing a next start would end silently; the README's recipe lists each side on the" \
  "other; nothing sent beyond loopback; Ctrl+C and SIGTERM end everything"
