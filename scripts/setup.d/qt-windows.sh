#!/usr/bin/env bash
# Qt for Windows (Core and Gui with the Windows platform plugin), cross-built with mingw-w64 from Debian's
# source of the machine's own Qt version. The win tests of the code that joins Qt to Win32 windows build
# against it and run under wine; the machine's Qt tools (moc, rcc) serve the cross build. Its bin folder also
# holds mingw-w64's runtime libraries, so that one WINEPATH finds every library a test program needs.
# Built once per machine into the user's cache, outside any checkout, so that every clone and worktree (and
# CI's clean clone) shares it; CMake's TAVIRELO_QT_WINDOWS_DIR names the same folder by default.
# The source comes through apt from the machine's own package sources, as source entries derived from them
# in a private apt folder used only for this fetch.
# Idempotent: a finished folder carries a stamp and is left alone.
set -euo pipefail
version=6.4.2
orig_file="qt6-base_${version}+dfsg.orig.tar.xz"
orig_sha256=4f14b89a9463a540fd84a6718b8519a2297119b454ef547721015a9e9019ae9e
cache="${XDG_CACHE_HOME:-$HOME/.cache}/tavirelo"
prefix="$cache/qt-windows-$version"
stamp="$prefix/.built-v2"
[ -f "$stamp" ] && exit 0

host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
if [ "${host_version%%+*}" != "$version" ]; then
  echo "setup: this machine's Qt is $host_version; building Qt for Windows needs $version" >&2
  exit 1
fi

# One build at a time per machine: a second setup waits for the first and then finds the stamp.
mkdir -p "$cache"
exec 9>"$cache/qt-windows.lock"
flock 9
[ -f "$stamp" ] && exit 0

echo "setup: building Qt $version for Windows (mingw-w64), a few minutes"
# The build in the cache's folder; the fetch in a folder of its own under the temporary folder, which apt's
# own download user (when run as root) can reach, while the home folder may be closed to it.
work=$(mktemp -d "$cache/qt-windows-build.XXXXXX")
fetch=$(mktemp -d)
trap 'rm -rf "$work" "$fetch"' EXIT

# deb-src entries for every deb entry of the machine's apt sources (one-line lists and deb822 files),
# written into $1/sources.list and $1/sources.list.d/.
write_source_entries() {
  local out=$1 list parts file
  eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
  mkdir -p "$out/sources.list.d"
  : >"$out/sources.list"
  for file in "$list" "$parts"*.list; do
    [ -f "$file" ] || continue
    sed -n -E 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$file" >>"$out/sources.list"
  done
  for file in "$parts"*.sources; do
    [ -f "$file" ] || continue
    awk '
      function flush() {
        if (types ~ /(^|[[:space:]])deb([[:space:]]|$)/ && tolower(enabled) != "no") print "Types: deb-src\n" body
        types = ""; enabled = ""; body = ""
      }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      tolower($1) == "types:" { sub(/^[^:]*:[[:space:]]*/, ""); types = $0; next }
      tolower($1) == "enabled:" { enabled = $2 }
      { body = body $0 "\n" }
      END { flush() }
    ' "$file" >"$out/sources.list.d/$(basename "$file")"
  done
}

chmod 755 "$fetch"
mkdir -p "$fetch/lists/partial" "$fetch/cache/archives/partial" "$fetch/source"
write_source_entries "$fetch"
apt_options=(-q -o "Dir::Etc::sourcelist=$fetch/sources.list" -o "Dir::Etc::sourceparts=$fetch/sources.list.d"
  -o "Dir::State::Lists=$fetch/lists" -o "Dir::Cache=$fetch/cache")
if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then chown _apt "$fetch/source"; fi
apt-get "${apt_options[@]}" update >"$fetch/apt.log" 2>&1 \
  || { grep -E '^(E|W):' "$fetch/apt.log" >&2; echo "setup: apt's source lists could not be read" >&2; exit 1; }
(cd "$fetch/source" && apt-get "${apt_options[@]}" source --download-only "qt6-base=$host_version") \
  >"$fetch/apt.log" 2>&1 || { grep -E '^(E|W):' "$fetch/apt.log" >&2
  echo "setup: apt-get source could not fetch qt6-base $host_version" >&2; exit 1; }
echo "$orig_sha256  $fetch/source/$orig_file" | sha256sum -c --quiet - \
  || { echo "setup: the SHA-256 of $orig_file does not match" >&2; exit 1; }
tar -xJf "$fetch/source/$orig_file" -C "$work"

cat > "$work/mingw.cmake" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

# Only what the tests need. Debian's source leaves out the tablet library, so tablet events go too; the
# Windows plugin of this version does not build without OpenGL, so that stays.
rm -rf "$prefix"
cmake -G Ninja -S "$work/qtbase-everywhere-src-$version" -B "$work/build" \
  -DCMAKE_TOOLCHAIN_FILE="$work/mingw.cmake" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF \
  -DFEATURE_widgets=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF -DFEATURE_testlib=OFF \
  -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF -DFEATURE_network=OFF -DFEATURE_vulkan=OFF -DFEATURE_freetype=OFF \
  -DFEATURE_jpeg=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_tabletevent=OFF \
  -DFEATURE_pkg_config=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_system_png=OFF > "$work/configure.log" || { tail -n 20 "$work/configure.log" >&2; exit 1; }
# The libraries the tests link and the platform plugin they load, installed folder by folder (the whole
# tree's install would ask for the modules and plugins left unbuilt).
cmake --build "$work/build" --parallel "${TAVIRELO_BUILD_JOBS:-$(nproc)}" --target Core Gui QWindowsIntegrationPlugin \
  > "$work/build.log" || { grep -m5 -A5 'FAILED\|error:' "$work/build.log" >&2; exit 1; }
for folder in src/corelib src/gui src/plugins/platforms/windows; do
  cmake -DCMAKE_INSTALL_PREFIX="$prefix" -P "$work/build/$folder/cmake_install.cmake" > /dev/null
done
for library in libstdc++-6 libgcc_s_seh-1 libwinpthread-1; do
  cp "$(x86_64-w64-mingw32-g++-posix -print-file-name="$library.dll")" "$prefix/bin/"
done
touch "$stamp"
