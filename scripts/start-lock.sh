# Sourced by scripts/start: one suite at a time per prefix.
# The lock is start.lock in the prefix, held on descriptor 8. Every process the start
# begins inherits that descriptor (the build, the display, the VNC server, Wine and the
# suite's programs), so the lock holds for as long as any part of the suite runs, also
# when the start itself was killed. The file names the start's process and says how to
# reach its suite.
#   prefix_lock_take       takes the lock or says why not and exits
#   prefix_lock_record     names this start and how to reach its suite ($1)

# Opens the lock file on descriptor 8, making the prefix folder when needed.
prefix_lock_open() {
  local lock=$prefix/start.lock why
  if [ -e "$prefix" ] && ! [ -d "$prefix" ]; then
    say "the prefix $prefix is a file, not a folder" >&2
    exit 1
  fi
  if ! why=$(mkdir -p "$prefix" 2>&1); then
    say "cannot make the prefix folder $prefix (${why##*: })" >&2
    exit 1
  fi
  if ! why=$( { : <>"$lock"; } 2>&1); then
    case $why in
      *"Read-only file system"*) say "the prefix folder $prefix is on a read-only file system" >&2 ;;
      *) say "cannot write into the prefix folder $prefix (${why##*: })" >&2 ;;
    esac
    exit 1
  fi
  exec 8<>"$lock"
}

# Sets holders to the processes other than this one that hold the lock file open. The
# scan runs without descriptor 8, so that neither it nor a subshell of this one counts.
prefix_lock_holders() {
  local lock pattern
  lock=$(realpath "$prefix/start.lock")
  pattern=$(sed 's/[][*?\\]/\\&/g' <<<"$lock")
  mapfile -t holders < <(exec 8>&-
    find /proc/[0-9]*/fd -maxdepth 1 -lname "$pattern" 2>/dev/null | cut -d/ -f3 | sort -un | grep -vx "$$")
}

prefix_lock_take() {
  prefix_lock_open
  flock -n 8 && return 0
  local starter reach
  starter=$(sed -n 's/^start \([0-9]*\)$/\1/p' "$prefix/start.lock" | head -1)
  reach=$(sed -n 2p "$prefix/start.lock")
  prefix_lock_holders
  if [ -n "$starter" ] && printf '%s\n' "${holders[@]}" | grep -qx "$starter"; then
    say "the suite already runs from this folder, in the prefix $prefix; ${reach:-it is still starting};" \
      "Ctrl+C in its terminal ends it. This start stops here and leaves it running" >&2
    exit 1
  fi
  # The start that holds it was killed: each process it started was sent SIGTERM as it
  # died, so what it started ends by itself, within seconds.
  local waited=$SECONDS
  say "an earlier start on this prefix was killed; waiting up to 20 s for what it started to end"
  if flock -w 20 8; then
    say "what the killed start had started has ended ($((SECONDS - waited)) s)"
    return 0
  fi
  prefix_lock_left_over
}

# Refuses while parts of a killed start's suite still run, and says how to end them.
prefix_lock_left_over() {
  local pid wine=() other=() names=() how
  prefix_lock_holders
  for pid in "${holders[@]}"; do
    names+=("$(cat "/proc/$pid/comm" 2>/dev/null || echo gone) $pid")
    if grep -qsxzF "WINEPREFIX=$prefix" "/proc/$pid/environ"; then wine+=("$pid"); else other+=("$pid"); fi
  done
  how=
  [ ${#wine[@]} -gt 0 ] && how="WINEPREFIX=$(printf %q "$prefix") wineserver -k"
  [ ${#other[@]} -gt 0 ] && how="${how:+$how; }kill ${other[*]}"
  say "parts of the suite of an earlier start still run from this folder, in the prefix $prefix," \
    "though that start was killed, and nothing ends them by itself: $(printf '%s, ' "${names[@]}" | sed 's/, $//')." \
    "End them with: $how -- then start again. This start stops here" >&2
  exit 1
}

prefix_lock_record() {
  printf 'start %s\n%s\n' "$$" "$1" >"$prefix/start.lock"
}
