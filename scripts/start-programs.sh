# Sourced by start-session: starts the suite's programs and tells whether each came up.

# Starts the program $2 from the folder $1 and prints its process id. It is started
# straight from a subshell that ends at once, so no shell waits for it and none reports
# its end when Wine ends it. Its output, with Wine's own diagnostics (a display it cannot
# open, a crash), goes to the step log.
start_program() {
  (cd "$1" && WINEDEBUG=-all,err+winediag,err+seh exec wine "$2" </dev/null >>"$SUITE_STEP_LOG" 2>&1 & echo $!)
}

# The process $1 has a window of its own (other than the input method's) on the display.
has_window() {
  local id
  for id in $(xwininfo -root -tree 2>/dev/null | grep -F "(\"$2\" " | grep -vF '"Default IME"' | awk '{ print $1 }'); do
    [ "$(xprop -id "$id" _NET_WM_PID 2>/dev/null | awk '{ print $3 }')" = "$1" ] && return 0
  done
  return 1
}

# Waits until the process $1 (the program $2) has its window; ends the step as failed
# when the program ends first or shows none within the time.
wait_for_window() {
  local limit=$((SECONDS + 60))
  until has_window "$1" "$2"; do
    if ! kill -0 "$1" 2>/dev/null; then failure="it ended before its window opened"; exit 1; fi
    if [ $SECONDS -ge $limit ]; then failure="no window of it on the display $DISPLAY within 60 s"; exit 1; fi
    sleep 0.3
  done
}
