#!/usr/bin/env bash
# Runs one Win32 test program under wine in the build tree's own prefix (in an Xvfb display when there is
# none, since wine needs one for windows), then stops that prefix's server.
set -u
mkdir -p "$WINEPREFIX"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a "$0" "$@"
fi
wine "$@"
rc=$?
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
exit $rc
