#!/usr/bin/env bash
# Runs the acceptance program in a fresh Wine prefix of its own with the suite installed
# from the build's bin folder and Wine's own desktop on the current display. Its Recycle
# Bin (the trash under XDG_DATA_HOME) lies in the same temporary folder.
#   run.sh <acceptance_tests.exe> <bin folder> [arguments]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
driver=$1 bin=$2
shift 2
. "$here/../scripts/wine-session.sh"
work=$(mktemp -d /tmp/suite-acceptance.XXXXXX)
cleanup() {
  WINEPREFIX=$work/prefix wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_DATA_HOME=$work/data ACCEPTANCE_TRASH=$work/data/Trash
mkdir -p "$ACCEPTANCE_TRASH/files" "$ACCEPTANCE_TRASH/info"
suite_prefix "$work/prefix"
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
suite_desktop on
suite_install "$bin" >/dev/null
"$here/../scripts/wine-run" "$driver" "$@"
