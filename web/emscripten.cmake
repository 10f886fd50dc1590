# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Compiles for the web with Debian's emscripten; the tests run under Node.

# Node 18 to 21 have a fetch of their own that can be turned off, which the
# loader of Debian 12's emscripten takes for a browser's; without it, the
# loader reads the file. Newer Node's cannot, and newer loaders tell them apart.
find_program(NODE_EXECUTABLE NAMES node nodejs REQUIRED)
execute_process(COMMAND ${NODE_EXECUTABLE} --no-experimental-fetch -e 0 RESULT_VARIABLE fetch_stays
    OUTPUT_QUIET ERROR_QUIET)
if(fetch_stays EQUAL 0)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${NODE_EXECUTABLE} --no-experimental-fetch)
else()
    set(CMAKE_CROSSCOMPILING_EMULATOR ${NODE_EXECUTABLE})
endif()

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Libraries and headers come from emscripten's own root and from the
# prefixes a build names in CMAKE_PREFIX_PATH, never from the Linux system.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
