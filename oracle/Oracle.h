// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

// Converts numbers for the tests and the fuzz targets with Boost.Multiprecision,
// which shares no code with the GMP that the drill uses.

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace oracle {

using Number = boost::multiprecision::cpp_int;

inline int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

// The most digits of the base whose value fits 64 bits.
inline int ChunkDigits(int base)
{
    int digits = 0;
    for (std::uint64_t power = 1; power <= UINT64_MAX / static_cast<std::uint64_t>(base); power *= base)
        ++digits;
    return digits;
}

// The value of digits in base 2 to 16, as a learner may type them: blanks
// (space, tab) anywhere, leading zeros, upper- or lower-case letters. Nothing
// for a text without digits or with any other character.
inline std::optional<Number> Read(std::string_view text, int base)
{
    std::string digits;
    for (const char c : text) {
        if (c == ' ' || c == '\t')
            continue;
        if (DigitValue(c) >= base)
            return std::nullopt;
        digits.push_back(c);
    }
    if (digits.empty())
        return std::nullopt;
    // Taken a 64-bit chunk at a time, so that a million digits take seconds, not hours.
    const int chunk = ChunkDigits(base);
    Number value = 0;
    for (std::size_t at = 0; at < digits.size(); at += static_cast<std::size_t>(chunk)) {
        const std::size_t end = std::min(digits.size(), at + static_cast<std::size_t>(chunk));
        std::uint64_t part = 0;
        std::uint64_t scale = 1;
        for (std::size_t i = at; i < end; ++i) {
            part = part * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(DigitValue(digits[i]));
            scale *= static_cast<std::uint64_t>(base);
        }
        value = value * scale + part;
    }
    return value;
}

// Lower-case digits without leading zeros; "0" for zero.
inline std::string Write(Number value, int base)
{
    if (value == 0)
        return "0";
    std::string digits;
    if ((base & (base - 1)) == 0) {
        const unsigned width = static_cast<unsigned>(std::countr_zero(static_cast<unsigned>(base)));
        const std::size_t top = boost::multiprecision::msb(value);
        for (std::size_t low = 0; low <= top; low += width) {
            int digit = 0;
            for (unsigned bit = 0; bit < width; ++bit)
                digit |= boost::multiprecision::bit_test(value, low + bit) ? 1 << bit : 0;
            digits.push_back("0123456789abcdef"[digit]);
        }
    } else {
        while (value != 0) {
            digits.push_back("0123456789abcdef"[static_cast<int>(value % base)]);
            value /= base;
        }
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}

} // namespace oracle
