// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace drill {

using Expansion = std::string (*)(std::string_view);

// Each expansion gives the bit string of a digit string in its base: no
// leading zeros, "0" for zero, the empty text for an empty input. Blanks
// (space, tab) contribute nothing. A character that is not a digit of the
// base is kept as it stands, so the result shows where an answer went wrong
// and can never equal the bit string of a number.

// 4 bits a digit; "A" to "F" are read as "a" to "f".
std::string HexToBits(std::string_view text);
// 3 bits a digit.
std::string OctToBits(std::string_view text);
// 1 bit a digit.
std::string BinToBits(std::string_view text);
// Decimal digits of any length. A text holding anything but decimal digits
// and blanks comes back as it was, less its blanks.
std::string DecToBits(std::string_view text);

// The expansion of base 2, 8, 10 or 16; none for any other.
constexpr Expansion ExpansionOf(int base)
{
    switch (base) {
    case 2:
        return BinToBits;
    case 8:
        return OctToBits;
    case 10:
        return DecToBits;
    case 16:
        return HexToBits;
    default:
        return nullptr;
    }
}

} // namespace drill
