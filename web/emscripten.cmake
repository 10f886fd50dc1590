# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Compiles for the web with Debian's emscripten; the tests run under Node.

# Node 18 and later have a fetch of their own, which the loader of Debian's
# emscripten takes for a browser's; without it, the loader reads the file.
find_program(NODE_EXECUTABLE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NODE_EXECUTABLE} --no-experimental-fetch)

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Libraries and headers come from emscripten's own root and from the
# prefixes a build names in CMAKE_PREFIX_PATH, never from the Linux system.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
