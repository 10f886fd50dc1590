// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string_view>

namespace drill {

// Whether text is well-formed UTF-8: no overlong form, no surrogate, nothing
// past U+10FFFF.
bool IsUtf8(std::string_view text);

// The longest start of text that has at most `room` bytes and ends between
// two characters.
constexpr std::string_view CutAtCharacter(std::string_view text, std::size_t room)
{
    if (text.size() <= room)
        return text;
    std::size_t end = room;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace drill
