// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include "Bits.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace drill {

class Board;
class RandomSource;

// Digit values 0 to 15; the first n are exactly the digits of base n.
inline constexpr std::string_view Digits = "0123456789abcdef";

inline constexpr std::string_view MarkNone = "None";
inline constexpr std::string_view MarkOk = "OK";

inline constexpr std::string_view ExerciseBitsLabel = "Label19";
inline constexpr std::string_view AnswerBitsLabel = "Label20";
inline constexpr std::string_view LevelLabel = "Label21";
inline constexpr std::string_view NextButton = "Button9";
inline constexpr std::string_view NextCaption = "Далее";

using Expansion = std::string (*)(std::string_view);

struct Row
{
    std::string_view captionLabel;
    std::string_view caption;
    std::string_view exercise;
    int base;
    // 1 for rows 1 to 6, 3 for the binary rows.
    int lengthFactor;
    Expansion exerciseBits;
    std::string_view answer;
    Expansion answerBits;
    std::string_view button;
};

// Top to bottom. Rows 5 and 6 take their buttons crosswise; row 9 has an
// exercise only.
inline constexpr std::array<Row, 9> Rows{{
    {"Label1", "16 - > 8", "Label5", 16, 1, HexToBits, "Edit1", OctToBits, "Button1"},
    {"Label4", "16 - > 10", "Label6", 16, 1, HexToBits, "Edit2", DecToBits, "Button2"},
    {"Label3", "8 - > 10", "Label7", 8, 1, OctToBits, "Edit3", DecToBits, "Button3"},
    {"Label2", "8 - > 16", "Label8", 8, 1, OctToBits, "Edit4", HexToBits, "Button4"},
    {"Label9", "10 - > 16", "Label11", 10, 1, DecToBits, "Edit7", HexToBits, "Button6"},
    {"Label10", "10 - > 8", "Label12", 10, 1, DecToBits, "Edit8", OctToBits, "Button5"},
    {"Label15", "2 - > 16", "Label13", 2, 3, BinToBits, "Edit5", HexToBits, "Button7"},
    {"Label16", "2 - > 10", "Label14", 2, 3, BinToBits, "Edit6", DecToBits, "Button8"},
    {"Label17", "2 - > 8", "Label18", 2, 3, BinToBits, {}, nullptr, {}},
}};

// The marks in the order the advance reads and clears them.
inline constexpr std::array<std::string_view, 8> MarkButtons{
    "Button1", "Button2", "Button3", "Button4", "Button5", "Button6", "Button7", "Button8"};

// Beyond this level five times the next level no longer fits DigitCount.
inline constexpr std::int32_t MaxLevel = INT32_MAX / 5;

class Drill
{
public:
    Drill(Board &board, RandomSource &random);

    void FormCreate();
    void Deal();

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();

    std::int32_t DigitCount() const;

private:
    void Check(const Row &row);
    void DealRows(std::span<const Row> rows, std::int64_t passes);

    Board &board;
    RandomSource &random;
    std::int32_t digitCount = 0;
};

} // namespace drill
