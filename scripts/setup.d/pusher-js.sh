#!/usr/bin/env bash
# pusher-js, an independent client of the realtime protocol, which the stand-in's interoperability test runs
# with the machine's node: installed by name through npm into .deps/npm (not committed).
# Idempotent: a finished install carries a stamp and is left alone.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
version=8.6.0
target="$here/.deps/npm"
stamp="$target/.pusher-js-$version"
[ -f "$stamp" ] && exit 0
echo "setup: installing pusher-js $version with npm"
mkdir -p "$target"
npm install --prefix "$target" --no-audit --no-fund --loglevel=error --no-package-lock "pusher-js@$version" >/dev/null
touch "$stamp"
