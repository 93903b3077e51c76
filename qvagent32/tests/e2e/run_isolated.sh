#!/usr/bin/env bash
# Runs a Windows test program in a Wine prefix of its own, so the agents it starts, their
# windows and the product's registry keys meet nothing of the other tests running at the
# same time. The prefix is a copy of the run's prefix (registry files copied, the rest
# linked), made in a temporary folder and removed afterwards.
#   run_isolated.sh <program.exe> [arguments]
set -euo pipefail
work=$(mktemp -d /tmp/agent-e2e.XXXXXX)
prefix=$work/prefix
cleanup() {
  WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
if [ -n "${WINEPREFIX:-}" ] && [ -f "$WINEPREFIX/system.reg" ]; then
  cp -al "$WINEPREFIX" "$prefix"
  for hive in "$WINEPREFIX"/*.reg; do cp --remove-destination "$hive" "$prefix/$(basename "$hive")"; done
fi
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
mkdir -p "$prefix"
wineserver -p >/dev/null 2>&1 </dev/null || true
[ -f "$prefix/system.reg" ] || wineboot -i >/dev/null 2>&1
# With AGENT_E2E_DESKTOP=on the windows go onto Wine's own desktop, whose taskbar holds
# the notification area; the server restarts so that the desktop is made anew.
if [ "${AGENT_E2E_DESKTOP:-}" = on ]; then
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops\Default' /v EnableShell /t REG_DWORD /d 1 /f >/dev/null 2>&1
  wineserver -k; wineserver -w; wineserver -p >/dev/null 2>&1 </dev/null || true
fi
"$(dirname "$0")/../../../scripts/wine-run" "$@"
