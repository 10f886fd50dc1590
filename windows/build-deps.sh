#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Builds static Qt and GMP for 64-bit Windows from Debian's own source
# packages, once, into the cache. Prints the two folders, Qt's first, then
# the options that lead a build against them to the build machine's Qt tools.
#
# Usage: windows/build-deps.sh CACHE_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../scripts/debian-source.sh"
toolchain=$here/mingw-w64-x86_64.cmake
triple=x86_64-w64-mingw32
mkdir -p "$1"
debian_sources "$1"

# What differs between the Qt versions of the releases, in one place: from Qt
# 6.7 on, the Windows style plugin builds the Windows 11 style beside the
# Vista one, and that style draws its shadows with a graphics effect, which
# needs the graphics view, and includes the command link button whatever the
# features say.
windows11_style=OFF
if dpkg --compare-versions "$(source_version qt6-base)" ge 6.7; then
    windows11_style=ON
fi

# The build machine's Qt runs the tools (moc, uic, rcc), for Qt's own build
# and for the program's.
QT_HOST=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
# Only what the program and its tests use: Core, Gui, Widgets and Test, the
# Windows and minimal platforms, the bundled third-party libraries, and
# none of the widgets, formats and modules the window has no use for.
QT_OPTIONS=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DFEATURE_optimize_size=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    "${QT_HOST[@]}"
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
    -DFEATURE_graphicsview=$windows11_style -DFEATURE_mdiarea=OFF -DFEATURE_dockwidget=OFF
    -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_colordialog=OFF
    -DFEATURE_filedialog=OFF -DFEATURE_fontdialog=OFF -DFEATURE_fontcombobox=OFF
    -DFEATURE_wizard=OFF -DFEATURE_columnview=OFF -DFEATURE_datawidgetmapper=OFF
    -DFEATURE_keysequenceedit=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF
    -DFEATURE_splashscreen=OFF -DFEATURE_commandlinkbutton=$windows11_style -DFEATURE_undoview=OFF
)
QT_INSTALLED_AS=/number-systems/qt
# What the cache key holds of how Qt names folders, besides its options.
QT_NAMES=("installed as $QT_INSTALLED_AS" "sources mapped to qt6-base-VERSION and .")
# GCC reads C as C23 from version 15 on, where some of the tests in GMP's
# configure no longer compile; GMP is written in C17.
GMP_OPTIONS=(--host=$triple --disable-shared --enable-static "CC=$triple-gcc -std=gnu17")
GMP_CONFIGURE=()
GMP_MAKE=()

build_qt() {
    local prefix=$1 version=$2 source=$3 work=$4
    # What the program's licence notices are made of, gathered first so that
    # a source without one of them stops before the long build.
    local notices=$prefix/share/notices
    keep_notices "$prefix" "$source" LICENSES/LGPL-3.0-only.txt LICENSES/GPL-3.0-only.txt
    for library in zlib libpng harfbuzz-ng pcre2 double-conversion easing tinycbor blake2 sha3 md4 md5 \
                   rfc6234 sha1 icc; do
        [ -d "$source/src/3rdparty/$library" ] ||
            { echo "build-deps.sh: Qt $version has no src/3rdparty/$library" >&2; exit 1; }
        mkdir -p "$notices/3rdparty/$library"
        find "$source/src/3rdparty/$library" -maxdepth 1 -type f \
            \( -iname 'licen[cs]e*' -o -iname 'copying*' -o -iname '*_license' -o -name qt_attribution.json \) \
            -exec cp {} "$notices/3rdparty/$library/" \;
    done
    # From 6.6 on, Debian's Qt leaves its plugins' packages unread unless a
    # project asks for them, which suits its shared libraries; a static Qt
    # links the Windows platform into a program only through them.
    sed -i 's/set(QT_SKIP_AUTO_PLUGIN_INCLUSION ON)/set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF)/' \
        "$source/cmake/QtPlugins.cmake.in"
    # Qt is installed into the cache as if into QT_INSTALLED_AS, which is the
    # prefix a static Qt compiles into the program, and it names its own
    # sources by their package, so that the program names no folder of the
    # machine that built it.
    local names="-ffile-prefix-map=$source=qt6-base-${version#*:} -ffile-prefix-map=$work=."
    logged "$work/configure.log" cmake -S "$source" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$QT_INSTALLED_AS" \
        -DCMAKE_STAGING_PREFIX="$prefix" "-DCMAKE_C_FLAGS=$names" "-DCMAKE_CXX_FLAGS=$names" "${QT_OPTIONS[@]}"
    logged "$work/build.log" cmake --build "$work/build" -j "$jobs"
    logged "$work/install.log" cmake --install "$work/build"
}

# The key of each: its options, the compilers and the toolchain file.
compiler=$(dpkg-query -W -f='${Package} ${Version}\n' g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev)
gmp_prefix=$(cached_build gmp gmp build_gmp "${GMP_OPTIONS[@]}" "$compiler" "$(cat "$toolchain")")
qt_prefix=$(cached_build qt qt6-base build_qt "${QT_OPTIONS[@]}" "${QT_NAMES[@]}" "$compiler" "$(cat "$toolchain")")
printf '%s\n' "$qt_prefix" "$gmp_prefix" "${QT_HOST[@]}"
