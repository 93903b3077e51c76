# Sourced by the run and test scripts: a display and a Wine prefix of the suite's own.
# The output of Xvfb, wineboot and the registry edits goes to $SUITE_STEP_LOG (default:
# nowhere), so that a failed step can show why.
: "${SUITE_STEP_LOG:=/dev/null}"

# Each step's output follows a heading line of its own in the log, so that a failed step
# shows its own last lines and no earlier step's.
suite_step_begins() {
  echo "== $1 ($(date +%T))" >>"$SUITE_STEP_LOG"
  SUITE_STEP_LINE=$(wc -l <"$SUITE_STEP_LOG" 2>/dev/null || echo 0)
}

# After a failed step: its name, how long it took (from the start second $2), what went
# wrong when known ($3), the last lines of the step's output and where the log is.
suite_step_failed() {
  echo "start: $1 ... failed ($((SECONDS - $2)) s)${3:+: $3}; the last lines of its output:" >&2
  tail -n +"$((${SUITE_STEP_LINE:-0} + 1))" "$SUITE_STEP_LOG" | tail -n 12 | sed 's/^/    /' >&2
  echo "start: the whole output is in $SUITE_STEP_LOG" >&2
}

# Starts Xvfb on a free display, through the command in the array with_start when there
# is one.
suite_start_display() {
  local fd_file
  fd_file=$(mktemp)
  # Xvfb picks a free display itself and writes its number.
  "${with_start[@]}" Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fd_file" >>"$SUITE_STEP_LOG" 2>&1 &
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
  [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >>"$SUITE_STEP_LOG" 2>&1
  # Wine draws caption buttons, scroll arrows and check marks with its Marlett font,
  # which it looks for among the prefix's fonts.
  local fonts=$WINEPREFIX/drive_c/windows/Fonts
  if [ -f /usr/share/wine/fonts/marlett.ttf ] && [ ! -f "$fonts/marlett.ttf" ]; then
    mkdir -p "$fonts" && cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
  fi
  local user_dir
  for user_dir in "$WINEPREFIX"/drive_c/users/*/; do
    local entry
    for entry in "$user_dir"* "$user_dir"AppData/Roaming/Microsoft/Windows/Templates; do
      if [ -L "$entry" ]; then rm -f "$entry" && mkdir -p "$entry"; fi
    done
  done
}

# Windows get Wine's own desktop (frames, a taskbar with the notification area) when
# $1 is "on", or go straight onto the display when "off". The server is restarted so
# that the next program finds the setting.
suite_desktop() {
  if [ "$1" = on ]; then
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >>"$SUITE_STEP_LOG" 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >>"$SUITE_STEP_LOG" 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops\Default' /v EnableShell /t REG_DWORD /d 1 /f >>"$SUITE_STEP_LOG" 2>&1
  else
    wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1 || true
  fi
  wineserver -k; wineserver -w; wineserver -p >/dev/null 2>&1 </dev/null || true
}

# Copies the suite's files from the build folder $1 into the prefix's install folder and
# records that folder where the agent looks for it. Prints the folder's Windows path.
suite_install() {
  local bin=$1 folder='C:\Program Files\Pellucor\'
  local target=$WINEPREFIX/drive_c/Program\ Files/Pellucor
  mkdir -p "$target"
  local file
  for file in control.dll pellucor.exe qvagent32.exe dunvcl.dll fernwhit.exe; do
    cp "$bin/$file" "$target/"
  done
  wine reg add 'HKLM\Software\Corvel Corporation\Bellomiron\Options' /v '[installpath]' /d "$folder" /f >>"$SUITE_STEP_LOG" 2>&1
  # The machine's policy lets the user close the agent (without it only an administrator
  # may, and Wine's user does not count as one).
  wine reg add 'HKLM\SYSTEM\^Options' /v Shutdown /t REG_DWORD /d 0 /f >>"$SUITE_STEP_LOG" 2>&1
  printf '%s\n' "$folder"
}

suite_stop_session() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1 || true
  [ -n "${SUITE_XVFB_PID:-}" ] && kill "$SUITE_XVFB_PID" 2>/dev/null || true
}
