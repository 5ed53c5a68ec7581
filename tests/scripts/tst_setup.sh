#!/usr/bin/env bash
# scripts/setup with fake apt-get, npm and dpkg-query first on PATH, in a copy of its folder: a failing
# step ends the run with the step's status and, as its last line, what it was doing and why it failed.
# The Qt for Windows step fetches its source through apt with source entries derived from the machine's
# apt sources (here a fixture folder named by APT_CONFIG) and refuses a source of another hash.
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
  cat > "$work/bin/dpkg-query" <<DPKG
#!/bin/sh
case "\$*" in *Version*) printf "6.4.2+dfsg-10" ;; *) printf "%s" "$1" ;; esac
DPKG
  printf '#!/bin/sh\nexec "$@"\n' > "$work/bin/sudo"
  cat > "$work/bin/npm" <<'NPM'
#!/bin/sh
echo "npm ERR! code ENOTFOUND" >&2
echo "npm ERR! network request to https://registry.example/@expo-google-fonts%2fbe-vietnam-pro failed, reason: getaddrinfo ENOTFOUND registry.example" >&2
exit 1
NPM
  # The source fetch's update records the entries it was given; its source step does what
  # $FAKE_SOURCE says: "other" downloads a tarball of other bytes, "missing" finds no source package.
  cat > "$work/bin/apt-get" <<'APT'
#!/bin/sh
for a; do
  case $a in Dir::Etc::sourcelist=*) list=${a#*=} ;; Dir::Etc::sourceparts=*) parts=${a#*=} ;; esac
done
case " $* " in
  *" update "*) [ -z "${list:-}" ] || cat "$list" "$parts"/* > "$RECORD"; exit 0 ;;
  *" source "*)
    [ "$FAKE_SOURCE" = other ] && echo "not qt" > qt6-base_6.4.2+dfsg.orig.tar.xz && exit 0
    echo "E: Unable to find a source package for qt6-base" >&2; exit 100 ;;
esac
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
  "setup: failed to fetch the Be Vietnam Pro 0.2.3 font with npm pack (status 1): npm ERR! network request to https://registry.example/@expo-google-fonts%2fbe-vietnam-pro failed, reason: getaddrinfo ENOTFOUND registry.example"
[ -e "$work/root/.deps/fonts/BeVietnamPro/OFL.txt" ] && fail "fonts marked present after a failed download"

fresh_tree "not-installed"
expect "apt-get cannot find a package" 100 \
  "setup: failed to install the packages with apt-get install (status 100): E: Unable to locate package qcoro-qt6-dev"

fresh_tree "install ok installed"
mkdir -p "$work/root/.deps/fonts/BeVietnamPro" && touch "$work/root/.deps/fonts/BeVietnamPro/OFL.txt"
printf '#!/bin/sh\necho "Unknown encoder libx264" >&2\nexit 3\n' > "$work/root/scripts/setup.d/media.sh"
expect "a later step fails" 3 "setup: failed to run the setup step media.sh (status 3): Unknown encoder libx264"

rm "$work/root/scripts/setup.d/media.sh"
expect "nothing left to do" 0 ""

# The machine's apt sources: one-line entries, deb822 stanzas (one disabled, one only of sources) and a file
# that apt does not read.
etc="$work/etc"
mkdir -p "$etc/apt.conf.d" "$etc/sources.list.d"
printf 'Dir::Etc "%s/";\n' "$etc" > "$work/apt.conf"
cat > "$etc/sources.list" <<'LIST'
deb http://a.example/debian bookworm main
# deb http://commented.example/debian bookworm main
deb-src http://a.example/debian bookworm main
LIST
echo "deb [signed-by=/k.gpg] http://b.example/x stable main" > "$etc/sources.list.d/b.list"
echo "deb http://ignored.example/x stable main" > "$etc/sources.list.d/c.list.disabled"
cat > "$etc/sources.list.d/d.sources" <<'SOURCES'
Types: deb
# a comment
URIs: http://d.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/d.gpg

Types: deb deb-src
URIs: http://e.example/debian
Suites: bookworm
Components: main contrib

Types: deb
Enabled: no
URIs: http://off.example/debian
Suites: bookworm
Components: main

Types: deb-src
URIs: http://src-only.example/debian
Suites: bookworm
Components: main
SOURCES
cp "$source_root/scripts/setup.d/qt-windows.sh" "$work/root/scripts/setup.d/"
export APT_CONFIG="$work/apt.conf" XDG_CACHE_HOME="$work/cache" RECORD="$work/record" FAKE_SOURCE=other
expect "the source's hash differs" 1 \
  "setup: failed to run the setup step qt-windows.sh (status 1): setup: the SHA-256 of qt6-base_6.4.2+dfsg.orig.tar.xz does not match"
expected_entries="deb-src http://a.example/debian bookworm main
deb-src [signed-by=/k.gpg] http://b.example/x stable main
Types: deb-src
URIs: http://d.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/d.gpg

Types: deb-src
URIs: http://e.example/debian
Suites: bookworm
Components: main contrib
"
[ "$(cat "$work/record")" = "$(printf '%s' "$expected_entries")" ] || fail "source entries:
$(cat "$work/record")"
[ -e "$work/cache/tavirelo/qt-windows-6.4.2" ] && fail "Qt for Windows folder left after a refused source"
[ -n "$(ls -A "$work/cache/tavirelo" | grep -v '^qt-windows.lock$')" ] && fail "build folder left in the cache"

FAKE_SOURCE=missing
expect "no source package" 1 \
  "setup: failed to run the setup step qt-windows.sh (status 1): E: Unable to find a source package for qt6-base"

[ "$failures" -eq 0 ] && echo "PASS"
exit "$failures"
