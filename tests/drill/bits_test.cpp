// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "Bits.h"
#include "NamedCase.h"
#include "Oracle.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <random>
#include <string>

// GMP's thresholds for WebAssembly, as its build there takes them in place
// of its generic ones: on both sides of each, the conversion runs another
// algorithm, which the tests under Node run against the oracle.
#include GMP_WASM_THRESHOLDS

using drill::BinToBits;
using drill::DecToBits;
using drill::Expansion;
using drill::HexToBits;
using drill::OctToBits;

namespace {

using named::PrintTo;

// One row of the expansion tables below: the row's function is applied to input, and the result
// must equal bits byte for byte. Having a name member is what makes the type a named::Case, so
// that PrintTo and ByName accept it.
struct ExpansionCase
{
    // Ends the test's name, so it must be unique within its instantiation and made of letters,
    // digits and underscores, as GoogleTest demands.
    const char *name;
    drill::Expansion expand;
    std::string input;
    std::string bits;
};

class ExpansionTest : public testing::TestWithParam<ExpansionCase>
{
};

TEST_P(ExpansionTest, givesBitString)
{
    EXPECT_EQ(GetParam().expand(GetParam().input), GetParam().bits);
}

// 65 characters: the bit string of 18446744073709551616, one more than the number whose 64 ones
// fill a 64-bit limb.
const std::string TwoTo64 = "1" + std::string(64, '0');

// Each digit becomes a group of four or three bits, and zeros at the front of the whole result go:
// 0a3c1 is 0000 1010 0011 1100 0001 and leaves 1010001111000001. A text of zeros leaves a single
// 0, while an empty text stays empty, so no answer and the answer zero remain apart.
INSTANTIATE_TEST_SUITE_P(Groups, ExpansionTest, testing::Values(
    ExpansionCase{"hex1f", HexToBits, "1f", "11111"},
    ExpansionCase{"oct37", OctToBits, "37", "11111"},
    ExpansionCase{"hexLeadingZeros00a", HexToBits, "00a", "1010"},
    ExpansionCase{"octLeadingZero012", OctToBits, "012", "1010"},
    ExpansionCase{"hex8", HexToBits, "8", "1000"},
    ExpansionCase{"oct10", OctToBits, "10", "1000"},
    ExpansionCase{"hexZero", HexToBits, "0", "0"},
    ExpansionCase{"octZero", OctToBits, "0", "0"},
    ExpansionCase{"hexFourZeros", HexToBits, "0000", "0"},
    ExpansionCase{"octFourZeros", OctToBits, "0000", "0"},
    ExpansionCase{"hexFiveZeros", HexToBits, "00000", "0"},
    ExpansionCase{"octFiveZeros", OctToBits, "00000", "0"},
    ExpansionCase{"hexEmpty", HexToBits, "", ""},
    ExpansionCase{"octEmpty", OctToBits, "", ""},
    ExpansionCase{"hex0a3c1", HexToBits, "0a3c1", "1010001111000001"},
    ExpansionCase{"hexAllDigits", HexToBits, "0123456789abcdef",
                  "100100011010001010110011110001001101010111100110111101111"},
    ExpansionCase{"octAllDigits", OctToBits, "01234567", "1010011100101110111"},
    ExpansionCase{"binKeepsDigits", BinToBits, "0010110", "10110"},
    ExpansionCase{"binZeros", BinToBits, "000", "0"},
    ExpansionCase{"binEmpty", BinToBits, "", ""}),
    named::ByName);

// Blanks vanish, and characters that are no digit of the base pass through unchanged. Zeros are
// dropped up to the first character that stays, so a digit behind such a character keeps its full
// group: -1 gives -0001, and 0x1 loses its 0 but gives x0001.
INSTANTIATE_TEST_SUITE_P(OtherCharacters, ExpansionTest, testing::Values(
    ExpansionCase{"hexUpperCase", HexToBits, "1F", "11111"},
    ExpansionCase{"hexMixedCase", HexToBits, "0A3c1", "1010001111000001"},
    ExpansionCase{"hexBlanksIgnored", HexToBits, " 1f\t3a ", "1111100111010"},
    ExpansionCase{"octBlankOnly", OctToBits, " \t ", ""},
    ExpansionCase{"octNineKept", OctToBits, "19", "19"},
    ExpansionCase{"octEightAfterZeros", OctToBits, "08", "8"},
    ExpansionCase{"octUpperHexKept", OctToBits, "7A", "111A"},
    ExpansionCase{"hexSignKept", HexToBits, "-1", "-0001"},
    ExpansionCase{"hexPrefixKept", HexToBits, "0x1", "x0001"},
    ExpansionCase{"hexCyrillicKept", HexToBits, "1\xD0\xB0", "1\xD0\xB0"},
    ExpansionCase{"binTwoKept", BinToBits, "12", "12"},
    ExpansionCase{"binEmojiKept", BinToBits, "\xF0\x9F\x98\x80" "1", "\xF0\x9F\x98\x80" "1"},
    ExpansionCase{"hexControlKept", HexToBits, "\x01", "\x01"}),
    named::ByName);

// Decimal digits have no groups of their own, so a single foreign character leaves the whole text
// unconverted, less its blanks: 1 2a gives 12a, where a hexadecimal or octal text would still
// expand its digits. The limb cases sit at 2 to the 64th, where the result grows from 64 to 65
// bits.
INSTANTIATE_TEST_SUITE_P(Decimal, ExpansionTest, testing::Values(
    ExpansionCase{"decZero", DecToBits, "0", "0"},
    ExpansionCase{"decZeros", DecToBits, "000", "0"},
    ExpansionCase{"decEmpty", DecToBits, "", ""},
    ExpansionCase{"decBlankOnly", DecToBits, " \t", ""},
    ExpansionCase{"dec41921", DecToBits, "41921", "1010001111000001"},
    ExpansionCase{"decLeadingZerosAndBlanks", DecToBits, " 00 1 000", "1111101000"},
    ExpansionCase{"decLargestLimb", DecToBits, "18446744073709551615", std::string(64, '1')},
    ExpansionCase{"decCarryIntoSecondLimb", DecToBits, "18446744073709551616", TwoTo64},
    ExpansionCase{"decTenToNineteen", DecToBits, "10000000000000000000",
                  "1000101011000111001000110000010010001001111010000000000000000000"},
    ExpansionCase{"decHexDigitKeptLessBlanks", DecToBits, " 1 2a ", "12a"},
    ExpansionCase{"decSignKept", DecToBits, "-5", "-5"},
    ExpansionCase{"decCyrillicKept", DecToBits, "\xD0\xB5" "1", "\xD0\xB5" "1"}),
    named::ByName);

struct OracleCase
{
    const char *name;
    Expansion expand;
    // Characters are drawn by position, each position equally likely, so repeating one raises its
    // share: 0000000001 gives a zero nine times in ten. They must all be digits of the case's
    // base, as the oracle's reading is dereferenced without a test.
    std::string_view alphabet;
    int base;
    std::size_t maxDigits;
    int rounds;
};

class ExpansionOracleTest : public testing::TestWithParam<OracleCase>
{
};

TEST_P(ExpansionOracleTest, agreesWithOracleOnRandomDigitStrings)
{
    const OracleCase &sample = GetParam();
    // A fixed seed, so that a failure comes again on the next run with the same standard library.
    std::mt19937_64 engine(20261215);
    std::uniform_int_distribution<std::size_t> length(1, sample.maxDigits);
    std::uniform_int_distribution<std::size_t> digit(0, sample.alphabet.size() - 1);
    for (int round = 0; round < sample.rounds; ++round) {
        std::string text(length(engine), '0');
        for (char &c : text)
            c = sample.alphabet[digit(engine)];
        ASSERT_EQ(sample.expand(text), oracle::Write(*oracle::Read(text, sample.base), 2)) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Oracle, ExpansionOracleTest, testing::Values(
    OracleCase{"hex", HexToBits, "0123456789abcdefABCDEF", 16, 600, 300},
    OracleCase{"oct", OctToBits, "01234567", 8, 600, 300},
    OracleCase{"bin", BinToBits, "01", 2, 600, 300},
    OracleCase{"decShort", DecToBits, "0123456789", 10, 60, 2000},
    OracleCase{"decThousandsOfDigits", DecToBits, "0123456789", 10, 5000, 60},
    // Long enough for GMP's subquadratic conversion.
    OracleCase{"decHundredsOfThousandsOfDigits", DecToBits, "0123456789", 10, 300000, 3},
    OracleCase{"decMostlyZeros", DecToBits, "0000000001", 10, 2000, 100},
    OracleCase{"decMostlyNines", DecToBits, "9999999990", 10, 2000, 100}),
    named::ByName);

struct ThresholdCase
{
    const char *name;
    // Length of both numbers tried. It must be at least 1, since the test writes to the first
    // digit; EITHER_SIDE adds 1 for every case.
    std::size_t digits;
};

class DecimalThresholdTest : public testing::TestWithParam<ThresholdCase>
{
};

TEST_P(DecimalThresholdTest, agreesWithOracleOnEitherSide)
{
    std::mt19937_64 engine(20270103);
    std::uniform_int_distribution<int> digit(0, 9);
    std::string random(GetParam().digits, '0');
    for (char &c : random)
        c = static_cast<char>('0' + digit(engine));
    // A zero drawn in front would shorten the number and could move it to the other side of the
    // threshold.
    random.front() = '1';
    // Nines carry through every limb of every product.
    for (const std::string &text : {random, std::string(GetParam().digits, '9')})
        ASSERT_EQ(DecToBits(text), oracle::Write(*oracle::Read(text, 10), 2)) << text.size() << " digits";
}

// mpn_set_str splits a number of n digits in halves and multiplies the high
// one by a power of ten of n/2 digits, which it made by squaring one of n/4:
// so a product of k limbs comes with about 2k limbs' worth of digits, and a
// square of k limbs with 4k. Its own thresholds count digits.
constexpr double DigitsPerLimb = 64 * 0.30102999566398120;
// About 38.5 digits for each limb of a product's threshold, and 77 for a square's.
constexpr double Product = 2 * DigitsPerLimb;
constexpr double Square = 4 * DigitsPerLimb;
constexpr double Digit = 1;

// A macro, since # turns the threshold's name into text before it is expanded, while the
// arithmetic sees its value. For a product threshold of 30 limbs the cases have 1041 and 1272
// digits: 30 * 38.53 * 0.9 is about 1040.4, cut to 1040, plus 1, and likewise with 1.1.
#define EITHER_SIDE(threshold, unit) \
    ThresholdCase{#threshold "_below", static_cast<std::size_t>((threshold) * (unit) * 0.9) + 1}, \
    ThresholdCase{#threshold "_above", static_cast<std::size_t>((threshold) * (unit) * 1.1) + 1}

INSTANTIATE_TEST_SUITE_P(Tuned, DecimalThresholdTest, testing::Values(
    EITHER_SIDE(SET_STR_DC_THRESHOLD, Digit),
    EITHER_SIDE(SET_STR_PRECOMPUTE_THRESHOLD, Digit),
    EITHER_SIDE(MUL_TOOM22_THRESHOLD, Product),
    EITHER_SIDE(MUL_TOOM33_THRESHOLD, Product),
    EITHER_SIDE(MUL_TOOM44_THRESHOLD, Product),
    EITHER_SIDE(MUL_TOOM6H_THRESHOLD, Product),
    EITHER_SIDE(MUL_TOOM8H_THRESHOLD, Product),
    EITHER_SIDE(MUL_FFT_THRESHOLD, Product),
    EITHER_SIDE(SQR_TOOM2_THRESHOLD, Square),
    EITHER_SIDE(SQR_TOOM3_THRESHOLD, Square),
    EITHER_SIDE(SQR_TOOM4_THRESHOLD, Square),
    EITHER_SIDE(SQR_TOOM6_THRESHOLD, Square),
    EITHER_SIDE(SQR_TOOM8_THRESHOLD, Square),
    EITHER_SIDE(SQR_FFT_THRESHOLD, Square)),
    named::ByName);

} // namespace
