# Sourced by scripts/start: the display the suite's windows go to.
#   display_opens_for_suite   the display $DISPLAY opens from where the programs run, or
#                             the start says why and exits
#   virtual_display_with_vnc  a virtual display and a VNC server on loopback; sets
#                             xvfb_pid, vnc_pid and reach
# Both expect isolate (the command that puts a program into the suite's network; empty
# with --lan) and with_start (the command that ends a program when the start ends).

display_opens_for_suite() {
  local why
  why=$("${isolate[@]}" xdpyinfo -display "$DISPLAY" 2>&1 >/dev/null) && return 0
  why=$(grep -v '^$' <<<"$why" | sed -e 's/^xdpyinfo: *//' -e 's/[ .]*$//' | paste -sd ';' | sed 's/;/; /g')
  if [ ${#isolate[@]} -gt 0 ] && xdpyinfo -display "$DISPLAY" >/dev/null 2>&1; then
    say "the display $DISPLAY opens on this machine's network but not from the suite's own network" \
      "(its X server has no socket file in /tmp/.X11-unix, only an abstract socket, which stays in this" \
      "machine's network); unset DISPLAY for a virtual display with VNC, or use scripts/start --lan" >&2
  elif grep -qiE 'authori[sz]|cookie|protocol specified' <<<"$why"; then
    say "the display $DISPLAY refuses the user $(id -un) without its cookie ($why);" \
      "start as the display's own user, or give the cookie to this start, as from that user's terminal:" \
      "sudo XAUTHORITY=\${XAUTHORITY:-\$HOME/.Xauthority} scripts/start; or unset DISPLAY for a virtual display with VNC" >&2
  else
    say "the display $DISPLAY cannot be opened ($why); no X server answers there:" \
      "check DISPLAY, or unset it for a virtual display with VNC" >&2
  fi
  exit 1
}

virtual_display_with_vnc() {
  local step=$SECONDS log=$prefix/display.log port=
  : >"$log"
  SUITE_STEP_LOG=$log suite_step_begins "virtual display"
  local started=true
  SUITE_STEP_LOG=$log suite_start_display || started=false
  xvfb_pid=$SUITE_XVFB_PID
  if ! $started; then SUITE_STEP_LOG=$log suite_step_failed "virtual display" "$step"; exit 1; fi
  SUITE_STEP_LOG=$log suite_step_begins "VNC server"
  "${with_start[@]}" x11vnc -display "$DISPLAY" -localhost -forever -shared -nopw -noxdamage -quiet \
    -autoport 5900 >>"$log" 2>&1 &
  vnc_pid=$!
  for _ in $(seq 100); do
    port=$(tail -n +"$((SUITE_STEP_LINE + 1))" "$log" | sed -n 's/^PORT=\([0-9]*\).*/\1/p' | head -1)
    [ -n "$port" ] && break
    kill -0 "$vnc_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$port" ]; then SUITE_STEP_LOG=$log suite_step_failed "VNC server" "$step"; exit 1; fi
  display_opens_for_suite
  say "virtual display $DISPLAY and VNC server ... done ($(took $step))"
  reach="connect a VNC viewer to localhost:$port (from another machine: ssh -L $port:localhost:$port $(hostname), then localhost:$port)"
}
