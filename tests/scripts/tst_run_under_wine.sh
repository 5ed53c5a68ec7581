#!/usr/bin/env bash
# cmake/run_under_wine.sh with fake wine and wineserver first on PATH: two runs in one prefix at the same
# time (two test runs of one build folder) must not cut each other short. Each run stops its prefix's server
# at its end, which ends every program in that prefix, so a run must wait for the one before it.
set -u
runner=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
# The fake program runs for the seconds it is given; the fake server's -k ends every program of the prefix.
cat > "$work/bin/wine" <<'WINE'
#!/usr/bin/env bash
echo $$ >> "$WINEPREFIX/programs"
sleep "$1"
WINE
cat > "$work/bin/wineserver" <<'SERVER'
#!/usr/bin/env bash
if [ "$1" = "-k" ] && [ -f "$WINEPREFIX/programs" ]; then
  kill $(cat "$WINEPREFIX/programs") 2>/dev/null
  rm -f "$WINEPREFIX/programs"
fi
exit 0
SERVER
chmod +x "$work/bin/wine" "$work/bin/wineserver"
export PATH="$work/bin:$PATH" WINEPREFIX="$work/prefix" DISPLAY=:none

"$runner" 2 & long=$!
sleep 0.5
"$runner" 0
short_status=$?
wait $long
long_status=$?
if [ $long_status -ne 0 ] || [ $short_status -ne 0 ]; then
  echo "FAIL: the longer run ended with $long_status, the shorter with $short_status"
  exit 1
fi
echo "PASS: both runs ended with 0"
