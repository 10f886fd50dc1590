// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

// Checks properties of the four expansions on arbitrary bytes: a bit string
// comes out exactly when the input is a number in the expansion's base, and
// then it is the number's value as the oracle reads it.
#include "Bits.h"
#include "Oracle.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct Expansion
{
    drill::Expansion expand;
    int base;
};

constexpr Expansion Expansions[] = {
    {drill::HexToBits, 16}, {drill::OctToBits, 8}, {drill::BinToBits, 2}, {drill::DecToBits, 10}};

bool IsBitString(const std::string &text)
{
    return !text.empty() && text.find_first_not_of("01") == std::string::npos
        && (text.size() == 1 || text.front() == '1');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    for (const Expansion &expansion : Expansions) {
        const std::optional<oracle::Number> value = oracle::Read(input, expansion.base);
        const std::string bits = expansion.expand(input);
        if (IsBitString(bits) != value.has_value())
            std::abort();
        if (value && bits != oracle::Write(*value, 2))
            std::abort();
    }
    return 0;
}
