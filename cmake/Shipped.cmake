# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# What every binary shipped for Windows or the web comes with, as the
# licences of the libraries linked into it ask: the source of the program at
# the version shipped, and SOURCES.txt, which names that archive, tells how
# to build it again against other libraries, and names the Debian source
# packages the libraries and the run-time were built from.

set(SOURCE_ARCHIVE_NAME number-systems-${PROJECT_VERSION}-source.tar.gz)
set(SOURCE_ARCHIVE ${CMAKE_BINARY_DIR}/${SOURCE_ARCHIVE_NAME})
# Looked at in every build, as any source may have changed; rewritten only
# when one has, so that what is made of it is not made again for nothing.
add_custom_target(source-archive ALL
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${NUMBER_SYSTEMS_SOURCE_DATE}
        ${PROJECT_SOURCE_DIR}/scripts/source-archive.sh ${SOURCE_ARCHIVE} number-systems-${PROJECT_VERSION}
    BYPRODUCTS ${SOURCE_ARCHIVE}
    VERBATIM)

# shipped_sources(OUT PLATFORM <words> ARCHIVE_WHERE <words> COMMAND <command>
#                 LINKED <words> PREFIXES <folder>... TOOLCHAIN <package>...)
# writes SOURCES.txt for one platform. PREFIXES are the folders the
# libraries were built into, each with share/notices/source naming its
# Debian source package; TOOLCHAIN the Debian packages of the compiler and
# the run-time it links in.
function(shipped_sources out)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PLATFORM;ARCHIVE_WHERE;COMMAND;LINKED" "PREFIXES;TOOLCHAIN")
    set(PLATFORM ${arg_PLATFORM})
    set(ARCHIVE_WHERE ${arg_ARCHIVE_WHERE})
    set(COMMAND ${arg_COMMAND})
    set(LINKED ${arg_LINKED})
    set(LIBRARIES "")
    foreach(prefix IN LISTS arg_PREFIXES)
        file(STRINGS ${prefix}/share/notices/source source)
        string(REPLACE " " ";" source "${source}")
        list(GET source 0 package)
        list(GET source 1 version)
        string(APPEND LIBRARIES "  ${package} ${version}\n"
            "    apt-get source ${package}=${version}\n"
            "    https://snapshot.debian.org/package/${package}/${version}/\n")
    endforeach()
    execute_process(
        COMMAND dpkg-query -W [=[-f=  ${source:Package} ${source:Version} (${Package} ${Version})\n]=] ${arg_TOOLCHAIN}
        OUTPUT_VARIABLE TOOLCHAIN COMMAND_ERROR_IS_FATAL ANY)
    file(READ ${PROJECT_SOURCE_DIR}/cmake/SOURCES.txt.in template)
    # A byte order mark, so that a browser or an editor that is told no
    # character set reads the Russian name as UTF-8.
    string(ASCII 239 187 191 bom)
    file(CONFIGURE OUTPUT ${out} CONTENT "${bom}${template}" @ONLY)
endfunction()
