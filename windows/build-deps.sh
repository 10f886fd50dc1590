#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Builds static Qt and GMP for 64-bit Windows from Debian's own source
# packages, once: each lands in a folder of the cache named after the source
# version and a key of everything else that decides its content, and a later
# run finds it there. Prints the two folders, Qt's first.
#
# Usage: windows/build-deps.sh CACHE_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=$1
toolchain=$here/mingw-w64-x86_64.cmake
triple=x86_64-w64-mingw32
jobs=$(nproc)
mkdir -p "$cache"

# Only what the program and its tests use: Core, Gui, Widgets and Test, the
# Windows and minimal platforms, the bundled third-party libraries, and
# none of the widgets, formats and modules the window has no use for.
QT_OPTIONS=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DFEATURE_optimize_size=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DFEATURE_androiddeployqt=OFF
    # Debian's source drops the tablet library; the Direct2D platform is not wanted.
    -DFEATURE_tabletevent=OFF -DFEATURE_direct2d1_1=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DINPUT_opengl=no -DFEATURE_opengl=OFF
    -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_freetype=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
    -DFEATURE_pdf=OFF -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF -DFEATURE_sessionmanager=OFF -DFEATURE_systemtrayicon=OFF
    -DFEATURE_graphicsview=OFF -DFEATURE_mdiarea=OFF -DFEATURE_dockwidget=OFF
    -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_colordialog=OFF
    -DFEATURE_filedialog=OFF -DFEATURE_fontdialog=OFF -DFEATURE_fontcombobox=OFF
    -DFEATURE_wizard=OFF -DFEATURE_columnview=OFF -DFEATURE_datawidgetmapper=OFF
    -DFEATURE_keysequenceedit=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF
    -DFEATURE_splashscreen=OFF -DFEATURE_commandlinkbutton=OFF -DFEATURE_undoview=OFF
)
GMP_OPTIONS=(--host=$triple --disable-shared --enable-static)

compiler=$(dpkg-query -W -f='${Package} ${Version}\n' g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev)

# A private apt state that reads the machine's sources as source packages,
# leaving the system's own apt set-up as it is.
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources.list.d" "$apt_dir/archives/partial"
for sources in /etc/apt/sources.list.d/*.sources; do
    [ -e "$sources" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$sources" >"$apt_dir/sources.list.d/$(basename "$sources")"
done
if [ -s /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt_dir/sources.list.d/sources.list"
fi
apt_options=(-o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
             -o Dir::Etc::SourceList=/dev/null -o "Dir::Cache=$apt_dir" -o "Dir::Cache::archives=$apt_dir/archives"
             -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
apt-get "${apt_options[@]}" -qq update

source_version() {
    apt-cache "${apt_options[@]}" showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -1
}

# The folder a dependency lives in: its name, source version and a key of the
# options, the toolchain and the compiler.
prefix_for() {
    local name=$1 version=$2 key
    shift 2
    key=$(printf '%s\n' "$@" "$compiler" | cat - "$toolchain" | sha256sum | cut -c1-12)
    # A colon in a folder name upsets search paths; the epoch is left out.
    echo "$cache/$name-${version#*:}-$key"
}

# Runs one step of a build with its output in LOG; a failing step stops the
# whole command with the end of that log, which holds the step's own message.
logged() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 || {
        local status=$?
        tail -n 40 "$log" >&2
        echo "build-deps.sh: '$*' failed with status $status; the whole log is $log" >&2
        exit "$status"
    }
}

fetch_source() {
    local package=$1 version=$2 dir=$3
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get "${apt_options[@]}" -qq source "$package=$version" >/dev/null)
    find "$dir" -mindepth 1 -maxdepth 1 -type d
}

build_qt() {
    local prefix=$1 version=$2 work=$cache/work-qt source
    source=$(fetch_source qt6-base "$version" "$work")
    echo "Building Qt $version for Windows into $prefix" >&2
    local started=$SECONDS
    # What the program's licence notices are made of, gathered first so that
    # a source without one of them stops before the long build.
    local notices=$prefix/share/notices
    mkdir -p "$notices/3rdparty"
    cp "$source/LICENSES/LGPL-3.0-only.txt" "$source/LICENSES/GPL-3.0-only.txt" "$notices/"
    cp "$source/debian/copyright" "$notices/debian-copyright"
    for library in zlib libpng harfbuzz-ng pcre2 double-conversion easing tinycbor blake2 sha3 md4 md5 \
                   rfc6234 sha1 icc; do
        [ -d "$source/src/3rdparty/$library" ] ||
            { echo "build-deps.sh: Qt $version has no src/3rdparty/$library" >&2; exit 1; }
        mkdir -p "$notices/3rdparty/$library"
        find "$source/src/3rdparty/$library" -maxdepth 1 -type f \
            \( -iname 'licen[cs]e*' -o -iname 'copying*' -o -iname '*_license' -o -name qt_attribution.json \) \
            -exec cp {} "$notices/3rdparty/$library/" \;
    done
    logged "$work/configure.log" cmake -S "$source" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" "${QT_OPTIONS[@]}"
    logged "$work/build.log" cmake --build "$work/build" -j "$jobs"
    logged "$work/install.log" cmake --install "$work/build"
    echo "qt6-base $version" >"$prefix/share/notices/source"
    echo "Qt built in $((SECONDS - started)) s" >&2
    rm -rf "$work"
}

build_gmp() {
    local prefix=$1 version=$2 work=$cache/work-gmp source
    source=$(fetch_source gmp "$version" "$work")
    echo "Building GMP $version for Windows into $prefix" >&2
    local started=$SECONDS
    # Debian's source leaves out the manual; so does the build.
    sed -i 's/^\(SUBDIRS = .*\) doc\b/\1/' "$source/Makefile.in"
    sed -i 's| doc/Makefile||' "$source/configure"
    (
        cd "$source"
        logged "$work/configure.log" ./configure --prefix="$prefix" "${GMP_OPTIONS[@]}"
        logged "$work/build.log" make -j "$jobs"
        logged "$work/install.log" make install
    )
    mkdir -p "$prefix/share/notices"
    cp "$source/COPYING.LESSERv3" "$source/COPYINGv3" "$prefix/share/notices/"
    cp "$source/debian/copyright" "$prefix/share/notices/debian-copyright"
    echo "gmp $version" >"$prefix/share/notices/source"
    echo "GMP built in $((SECONDS - started)) s" >&2
    rm -rf "$work"
}

qt_version=$(source_version qt6-base)
gmp_version=$(source_version gmp)
qt_prefix=$(prefix_for qt "$qt_version" "${QT_OPTIONS[@]}")
gmp_prefix=$(prefix_for gmp "$gmp_version" "${GMP_OPTIONS[@]}")
# A folder is complete once its stamp is written; anything else is a build
# that was cut short, and starts again.
for dependency in gmp qt; do
    prefix_var=${dependency}_prefix version_var=${dependency}_version
    prefix=${!prefix_var}
    [ -e "$prefix/.complete" ] && continue
    rm -rf "$prefix"
    "build_$dependency" "$prefix" "${!version_var}"
    touch "$prefix/.complete"
done
echo "$qt_prefix"
echo "$gmp_prefix"
