// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "Bits.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

// The decimal expansion as the page's check runs it, to be timed in the
// browser beside the browser's own conversion: the text comes in and goes out
// as UTF-8 bytes, as the page's texts do.
extern "C" EMSCRIPTEN_KEEPALIVE const char *DecToBits(const char *text, std::size_t length, std::size_t *bitsLength)
{
    static std::string bits;
    bits = drill::DecToBits(std::string_view(text, length));
    *bitsLength = bits.size();
    return bits.data();
}
