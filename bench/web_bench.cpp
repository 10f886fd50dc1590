// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "Bits.h"

#include <emscripten/bind.h>

#include <string>

// The decimal expansion as the page's check runs it, to be timed in the
// browser beside the browser's own conversion.
EMSCRIPTEN_BINDINGS(bench)
{
    emscripten::function("DecToBits", +[](const std::string &text) { return drill::DecToBits(text); });
}
