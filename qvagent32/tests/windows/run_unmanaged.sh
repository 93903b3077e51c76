#!/usr/bin/env bash
# Runs a window test program under wine with its windows unmanaged (for this program
# only), then as scripts/wine-run does.
program=$1
name=$(basename "$program")
wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$name\\X11 Driver" /v Managed /d N /f >/dev/null 2>&1
exec "$(dirname "$0")/../../../scripts/wine-run" "$@"
