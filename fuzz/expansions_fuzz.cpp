// Checks properties of the four expansions on arbitrary bytes: a bit string
// comes out exactly when the input is a number in the expansion's base, and
// then it is the number's value as GMP reads it.
#include "Bits.h"

#include <gmp.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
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

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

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
        std::string digits;
        bool number = true;
        for (const char c : input) {
            if (c == ' ' || c == '\t')
                continue;
            number = number && DigitValue(c) < expansion.base;
            digits.push_back(c);
        }
        number = number && !digits.empty();

        const std::string bits = expansion.expand(input);
        if (IsBitString(bits) != number)
            std::abort();
        if (!number)
            continue;
        mpz_t value;
        if (mpz_init_set_str(value, digits.c_str(), expansion.base) != 0)
            std::abort();
        char *expected = mpz_get_str(nullptr, 2, value);
        if (bits != expected)
            std::abort();
        void (*release)(void *, std::size_t) = nullptr;
        mp_get_memory_functions(nullptr, nullptr, &release);
        release(expected, std::strlen(expected) + 1);
        mpz_clear(value);
    }
    return 0;
}
