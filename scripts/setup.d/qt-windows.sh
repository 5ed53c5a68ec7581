#!/usr/bin/env bash
# Qt for Windows (Core and Gui with the Windows platform plugin), cross-built with mingw-w64 from Debian's
# source of the same Qt version as the machine's own, into .deps/qt-windows (not committed). The win tests
# of the code that joins Qt to Win32 windows build against it and run under wine; the machine's Qt tools
# (moc, rcc) serve the cross build. Its bin folder also holds mingw-w64's runtime libraries, so that one
# WINEPATH finds every library a test program needs.
# Idempotent: a finished folder carries a stamp and is left alone.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
version=6.4.2
source_file="qt6-base_${version}+dfsg.orig.tar.xz"
source_url="http://deb.debian.org/debian/pool/main/q/qt6-base/$source_file"
source_sha256=4f14b89a9463a540fd84a6718b8519a2297119b454ef547721015a9e9019ae9e
prefix="$here/.deps/qt-windows"
stamp="$prefix/.built-$version-v1"
[ -f "$stamp" ] && exit 0

host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
if [ "${host_version%%+*}" != "$version" ]; then
  echo "setup: Qt của máy là $host_version, cần $version để dựng Qt cho Windows" >&2
  exit 1
fi

echo "setup: dựng Qt $version cho Windows (mingw-w64), mất vài phút"
mkdir -p "$here/.deps"
work=$(mktemp -d "$here/.deps/qt-windows-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
curl -fsS -o "$work/$source_file" "$source_url"
echo "$source_sha256  $work/$source_file" | sha256sum -c --quiet -
tar -xJf "$work/$source_file" -C "$work"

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
cmake --build "$work/build" --parallel "${TAVIRELO_BUILD_JOBS:-$(nproc)}" > "$work/build.log" \
  || { grep -m5 -A5 'FAILED\|error:' "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" > /dev/null
for library in libstdc++-6 libgcc_s_seh-1 libwinpthread-1; do
  cp "$(x86_64-w64-mingw32-g++-posix -print-file-name="$library.dll")" "$prefix/bin/"
done
touch "$stamp"
