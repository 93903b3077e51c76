# Sourced by the run and test scripts: a display and a Wine prefix of the suite's own.

# Starts Xvfb on a free display unless told to use the current one.
suite_start_display() {
  local fd_file
  fd_file=$(mktemp)
  # Xvfb picks a free display itself and writes its number.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
  SUITE_XVFB_PID=$!
  for _ in $(seq 100); do
    if [ -s "$fd_file" ]; then
      export DISPLAY=":$(tr -d '[:space:]' <"$fd_file")"
      rm -f "$fd_file"
      return 0
    fi
    sleep 0.1
  done
  echo "Xvfb did not start" >&2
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
