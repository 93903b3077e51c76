# Sourced by the run and test scripts: a display and a Wine prefix of the suite's own.

# Starts Xvfb on a free display unless told to use the current one.
suite_start_display() {
  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  SUITE_XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && return 0; sleep 0.1; done
  echo "Xvfb did not start on $DISPLAY" >&2
  return 1
}

# Makes (or reuses) a 32-bit prefix at $1 with desktop integration off and the user's
# folders as real folders inside the prefix, and keeps one wineserver alive.
suite_prefix() {
  export WINEPREFIX=$1 WINEARCH=win32 WINEDEBUG=-all
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
  mkdir -p "$WINEPREFIX"
  # A persistent server makes each wine start take a fraction of a second.
  wineserver -p >/dev/null 2>&1 </dev/null || true
  [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
  local user_dir
  for user_dir in "$WINEPREFIX"/drive_c/users/*/; do
    local entry
    for entry in "$user_dir"* "$user_dir"AppData/Roaming/Microsoft/Windows/Templates; do
      if [ -L "$entry" ]; then rm -f "$entry" && mkdir -p "$entry"; fi
    done
  done
}

suite_stop_session() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1 || true
  [ -n "${SUITE_XVFB_PID:-}" ] && kill "$SUITE_XVFB_PID" 2>/dev/null || true
}
