#include "Bits.h"

#include <array>
#include <cstdint>
#include <vector>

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

__extension__ using Wide = unsigned __int128;

// 10^19 is the largest power of ten below 2^64.
constexpr int ChunkDigits = 19;

constexpr std::uint64_t PowerOfTen(int exponent)
{
    std::uint64_t power = 1;
    while (exponent-- > 0)
        power *= 10;
    return power;
}

// limbs = limbs * factor + addend, limbs little-endian in base 2^64.
void MultiplyAdd(std::vector<std::uint64_t> &limbs, std::uint64_t factor, std::uint64_t addend)
{
    std::uint64_t carry = addend;
    for (std::uint64_t &limb : limbs) {
        const Wide product = static_cast<Wide>(limb) * factor + carry;
        limb = static_cast<std::uint64_t>(product);
        carry = static_cast<std::uint64_t>(product >> 64);
    }
    if (carry != 0)
        limbs.push_back(carry);
}

std::string LimbsToBits(const std::vector<std::uint64_t> &limbs)
{
    const std::uint64_t top = limbs.back();
    const int topWidth = 64 - __builtin_clzll(top);
    std::string bits(static_cast<std::size_t>(topWidth) + 64 * (limbs.size() - 1), '0');
    char *out = bits.data();
    for (int bit = topWidth - 1; bit >= 0; --bit)
        *out++ = static_cast<char>('0' + ((top >> bit) & 1));
    for (auto limb = limbs.rbegin() + 1; limb != limbs.rend(); ++limb)
        for (int bit = 63; bit >= 0; --bit)
            *out++ = static_cast<char>('0' + ((*limb >> bit) & 1));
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

    const std::string_view significant = std::string_view(digits).substr(first);
    std::vector<std::uint64_t> limbs;
    limbs.reserve(significant.size() / ChunkDigits + 1);
    // A short leading chunk makes every later chunk a full 19 digits.
    std::size_t length = significant.size() % ChunkDigits;
    if (length == 0)
        length = ChunkDigits;
    for (std::size_t at = 0; at < significant.size(); at += length, length = ChunkDigits) {
        std::uint64_t chunk = 0;
        for (const char c : significant.substr(at, length))
            chunk = chunk * 10 + static_cast<std::uint64_t>(c - '0');
        MultiplyAdd(limbs, PowerOfTen(static_cast<int>(length)), chunk);
    }
    return LimbsToBits(limbs);
}

} // namespace drill
