#!/usr/bin/env bash
# scripts/setup with fake apt-get, npm and dpkg-query first on PATH, in a copy of its folder: a failing
# step ends the run with the step's status and, as its last line, what it was doing and why it failed.
set -u
source_root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A copy of the script in an empty tree; $1 says whether dpkg-query reports every package installed.
fresh_tree() {
  rm -rf "$work/root" "$work/bin"
  mkdir -p "$work/root/scripts/setup.d" "$work/bin"
  cp "$source_root/scripts/setup" "$work/root/scripts/setup"
  printf '#!/bin/sh\nprintf "%s"\n' "$1" > "$work/bin/dpkg-query"
  printf '#!/bin/sh\nexec "$@"\n' > "$work/bin/sudo"
  cat > "$work/bin/npm" <<'NPM'
#!/bin/sh
echo "npm ERR! code ENOTFOUND" >&2
echo "npm ERR! network request to https://registry.npmjs.org/@expo-google-fonts%2fbe-vietnam-pro failed, reason: getaddrinfo ENOTFOUND registry.npmjs.org" >&2
exit 1
NPM
  cat > "$work/bin/apt-get" <<'APT'
#!/bin/sh
[ "$1" = update ] && exit 0
echo "E: Unable to locate package qcoro-qt6-dev" >&2
exit 100
APT
  chmod +x "$work/bin"/*
}

# Runs the copy; checks its status and its last line of error output.
expect() {
  local name=$1 status=$2 line=$3 actual last
  PATH="$work/bin:$PATH" bash "$work/root/scripts/setup" >/dev/null 2>"$work/err"
  actual=$?
  last=$(tail -n1 "$work/err")
  [ "$actual" -eq "$status" ] || fail "$name: status $actual, expected $status"
  [ "$last" = "$line" ] || fail "$name: last line
  '$last'
expected
  '$line'"
}

fresh_tree "install ok installed"
expect "npm cannot reach the registry" 1 \
  "setup: lỗi khi tải phông Be Vietnam Pro 0.2.3 bằng npm pack (mã 1): npm ERR! network request to https://registry.npmjs.org/@expo-google-fonts%2fbe-vietnam-pro failed, reason: getaddrinfo ENOTFOUND registry.npmjs.org"
[ -e "$work/root/.deps/fonts/BeVietnamPro/OFL.txt" ] && fail "fonts marked present after a failed download"

fresh_tree "not-installed"
expect "apt-get cannot find a package" 100 \
  "setup: lỗi khi cài các gói bằng apt-get install (mã 100): E: Unable to locate package qcoro-qt6-dev"

fresh_tree "install ok installed"
mkdir -p "$work/root/.deps/fonts/BeVietnamPro" && touch "$work/root/.deps/fonts/BeVietnamPro/OFL.txt"
printf '#!/bin/sh\necho "Unknown encoder libx264" >&2\nexit 3\n' > "$work/root/scripts/setup.d/media.sh"
expect "a later step fails" 3 "setup: lỗi khi chạy bước cài đặt media.sh (mã 3): Unknown encoder libx264"

rm "$work/root/scripts/setup.d/media.sh"
expect "nothing left to do" 0 ""

[ "$failures" -eq 0 ] && echo "PASS"
exit "$failures"
