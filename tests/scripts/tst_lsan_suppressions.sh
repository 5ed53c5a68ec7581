#!/usr/bin/env bash
# The leak suppressions of scripts/check-asan under its unwinder: the textures Qt Quick leaves at exit leave no
# report, and a leak of ours is still reported, the picture and the item it holds included.
set -u
probe=$1
export LSAN_OPTIONS="suppressions=$2"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
failures=0

if ! "$probe" > "$out" 2>&1; then
  echo "FAIL: Qt Quick's own leak is reported:"
  cat "$out"
  failures=$((failures + 1))
fi

"$probe" --leak-own > "$out" 2>&1
status=$?
if [ "$status" -eq 0 ] || ! grep -q 'Direct leak of .*' "$out" || ! grep -q 'in main .*lsan_probe.cpp' "$out" \
   || ! grep -q 'QQuickItem::QQuickItem' "$out" || ! grep -q 'QImageData::create' "$out"; then
  echo "FAIL: the probe's own leak (status $status) is not reported whole:"
  cat "$out"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "PASS"
exit "$failures"
