#!/usr/bin/env bash
# Runs one Win32 test program under wine in the build tree's own prefix (in an Xvfb display when there is
# none, since wine needs one for windows), then stops that prefix's server. Stopping the server ends every
# program in the prefix, so runs of one prefix take turns (a lock beside it): two test runs of one build
# folder at the same time would otherwise cut each other's programs short.
set -u
mkdir -p "$WINEPREFIX"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a "$0" "$@"
fi
exec 9>"$WINEPREFIX.lock"
flock 9
wine "$@"
rc=$?
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
exit $rc
