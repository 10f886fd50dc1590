// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "Bits.h"

#include <gmp.h>

#include <array>
#include <memory>

namespace drill {
namespace {

constexpr signed char Blank = -1;
constexpr signed char Other = -2;

using DigitTable = std::array<signed char, 256>;

constexpr DigitTable MakeTable(int base)
{
    DigitTable table{};
    table.fill(Other);
    table[' '] = Blank;
    table['\t'] = Blank;
    for (int value = 0; value < base && value < 10; ++value)
        table['0' + value] = static_cast<signed char>(value);
    for (int value = 10; value < base; ++value) {
        table['a' + value - 10] = static_cast<signed char>(value);
        table['A' + value - 10] = static_cast<signed char>(value);
    }
    return table;
}

constexpr DigitTable HexDigits = MakeTable(16);
constexpr DigitTable OctDigits = MakeTable(8);
constexpr DigitTable BinDigits = MakeTable(2);
constexpr DigitTable DecDigits = MakeTable(10);

void RemoveLeadingZeros(std::string &bits)
{
    if (bits.size() <= 1)
        return;
    const auto first = bits.find_first_not_of('0');
    bits.erase(0, first == std::string::npos ? bits.size() - 1 : first);
}

template<int Width>
std::string ExpandGroups(std::string_view text, const DigitTable &digits)
{
    // Every character contributes at most Width bytes, so one allocation suffices.
    std::string bits(text.size() * Width, '\0');
    char *out = bits.data();
    for (const char c : text) {
        const int value = digits[static_cast<unsigned char>(c)];
        if (value >= 0) {
            for (int bit = Width - 1; bit >= 0; --bit)
                *out++ = static_cast<char>('0' + ((value >> bit) & 1));
        } else if (value == Other) {
            *out++ = c;
        }
    }
    bits.resize(static_cast<std::size_t>(out - bits.data()));
    RemoveLeadingZeros(bits);
    return bits;
}

} // namespace

std::string HexToBits(std::string_view text)
{
    return ExpandGroups<4>(text, HexDigits);
}

std::string OctToBits(std::string_view text)
{
    return ExpandGroups<3>(text, OctDigits);
}

std::string BinToBits(std::string_view text)
{
    return ExpandGroups<1>(text, BinDigits);
}

std::string DecToBits(std::string_view text)
{
    std::string digits;
    digits.reserve(text.size());
    bool decimal = true;
    for (const char c : text) {
        const int value = DecDigits[static_cast<unsigned char>(c)];
        if (value == Blank)
            continue;
        decimal = decimal && value != Other;
        digits.push_back(c);
    }
    if (!decimal)
        return digits;

    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return digits.empty() ? std::string() : std::string("0");

    // GMP's own conversions, on its low layer: they take digit values, not
    // characters, and write into buffers given to them, so the only copies
    // are the digits above and the bit string returned.
    const std::size_t count = digits.size() - first;
    auto *values = reinterpret_cast<unsigned char *>(digits.data() + first);
    for (std::size_t i = 0; i < count; ++i)
        values[i] = static_cast<unsigned char>(values[i] - '0');
    // A decimal digit holds less than 4 bits; mpn_set_str wants one limb more.
    const std::size_t capacity = count * 4 / GMP_NUMB_BITS + 2;
    // Left uninitialised, as mpn_set_str writes every limb it uses.
    const std::unique_ptr<mp_limb_t[]> limbs(new mp_limb_t[capacity]);
    const mp_size_t size = mpn_set_str(limbs.get(), values, count, 10);

    // The top limb is not zero, so the bit string has no leading zero.
    std::string bits(mpn_sizeinbase(limbs.get(), size, 2) + 1, '\0');
    const std::size_t length = mpn_get_str(reinterpret_cast<unsigned char *>(bits.data()), 2, limbs.get(), size);
    bits.resize(length);
    for (char &bit : bits)
        bit = static_cast<char>(bit + '0');
    return bits;
}

} // namespace drill
