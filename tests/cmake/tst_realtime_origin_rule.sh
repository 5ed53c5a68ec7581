#!/usr/bin/env bash
# The configure-time rule on the realtime origin (cmake/TavireloOrigins.cmake), run with `cmake -P` on a
# table of origins: a cleartext realtime origin is refused unless the API origin is on this machine.
set -u
rules=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/driver.cmake" <<DRIVER
include("$rules")
tavirelo_check_realtime_origin("\${API}" "\${REALTIME}")
DRIVER
failures=0
# expect api realtime
check() {
  local expect=$1 api=$2 realtime=$3 output status=0
  output=$(cmake -DAPI="$api" -DREALTIME="$realtime" -P "$work/driver.cmake" 2>&1) || status=$?
  if [ "$expect" = refused ] && { [ "$status" -eq 0 ] || ! grep -q "TAVIRELO_REALTIME_ORIGIN" <<<"$output"; }; then
    echo "FAIL: $api with $realtime should be refused"; failures=$((failures + 1))
  elif [ "$expect" = accepted ] && [ "$status" -ne 0 ]; then
    echo "FAIL: $api with $realtime should be accepted: $output"; failures=$((failures + 1))
  fi
}
check accepted "https://127.0.0.1:47443" "ws://127.0.0.1:47081"
check accepted "https://localhost:47443" "ws://localhost:47081"
check accepted "https://[::1]:47443" "ws://[::1]:47081"
check accepted "https://api.tavirelo.vn" "wss://ws.tavirelo.vn"
check accepted "https://api.tavirelo.vn" ""
check refused "https://api.tavirelo.vn" "ws://127.0.0.1:47081"
check refused "https://api.tavirelo.vn" "WS://ws.tavirelo.vn"
check refused "https://127.0.0.1.example.com" "ws://127.0.0.1:47081"
check refused "https://user@api.tavirelo.vn" "ws://ws.tavirelo.vn"
check refused "https://10.0.0.5:47443" "ws://10.0.0.5:47081"
[ "$failures" -eq 0 ] && echo "PASS: the realtime origin rule"
exit "$failures"
