// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT
// Version 2 of the page for the update tests: the drill with one more
// source, which marks the page as its WebAssembly starts. Its loader
// differs from version 1's as a new version's does, so that one version's
// loader cannot start the other's WebAssembly.
#include <emscripten/emscripten.h>

namespace {
const int marked = [] {
    EM_ASM({ document.documentElement.dataset.wasm = 'version 2'; });
    return 0;
}();
}
