// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace drill {

// Digit values 0 to 15; the first n are exactly the digits of base n.
inline constexpr std::string_view Digits = "0123456789abcdef";

inline constexpr std::string_view MarkNone = "None";
inline constexpr std::string_view MarkOk = "OK";

inline constexpr std::string_view ExerciseBitsLabel = "Label19";
inline constexpr std::string_view AnswerBitsLabel = "Label20";
inline constexpr std::string_view LevelLabel = "Label21";
inline constexpr std::string_view NextButton = "Button9";
inline constexpr std::string_view NextCaption = "Далее";
// Scratch boxes, the learner's own: the drill only keeps them with the
// board and puts them back.
inline constexpr std::array<std::string_view, 4> Memos{"Memo1", "Memo2", "Memo3", "Memo4"};

struct Row
{
    std::string_view captionLabel;
    std::string_view caption;
    std::string_view exercise;
    int base;
    // 1 for rows 1 to 6, 3 for the binary rows.
    int lengthFactor;
    std::string_view answer;
    int answerBase;
    // Checks the row when clicked; it reads "OK" once the row is answered right.
    std::string_view button;
};

// Top to bottom. Rows 5 and 6 take their buttons crosswise; row 9 has an
// exercise only.
inline constexpr std::array<Row, 9> Rows{{
    {"Label1", "16 - > 8", "Label5", 16, 1, "Edit1", 8, "Button1"},
    {"Label4", "16 - > 10", "Label6", 16, 1, "Edit2", 10, "Button2"},
    {"Label3", "8 - > 10", "Label7", 8, 1, "Edit3", 10, "Button3"},
    {"Label2", "8 - > 16", "Label8", 8, 1, "Edit4", 16, "Button4"},
    {"Label9", "10 - > 16", "Label11", 10, 1, "Edit7", 16, "Button6"},
    {"Label10", "10 - > 8", "Label12", 10, 1, "Edit8", 8, "Button5"},
    {"Label15", "2 - > 16", "Label13", 2, 3, "Edit5", 16, "Button7"},
    {"Label16", "2 - > 10", "Label14", 2, 3, "Edit6", 10, "Button8"},
    {"Label17", "2 - > 8", "Label18", 2, 3, {}, 0, {}},
}};

// The rows with an answer box and a button.
inline constexpr std::size_t CheckedRowCount = [] {
    std::size_t count = 0;
    for (const Row &row : Rows)
        count += row.button.empty() ? 0 : 1;
    return count;
}();

// Every control of the board, each once: what a window must have.
inline constexpr std::array<std::string_view, 2 * Rows.size() + 2 * CheckedRowCount + 4 + Memos.size()>
    Controls = [] {
        std::array<std::string_view, 2 * Rows.size() + 2 * CheckedRowCount + 4 + Memos.size()> names{};
        std::size_t next = 0;
        for (const Row &row : Rows) {
            for (const std::string_view name : {row.captionLabel, row.exercise, row.answer, row.button}) {
                if (!name.empty())
                    names[next++] = name;
            }
        }
        for (const std::string_view name : {ExerciseBitsLabel, AnswerBitsLabel, LevelLabel, NextButton})
            names[next++] = name;
        for (const std::string_view memo : Memos)
            names[next++] = memo;
        return names;
    }();

// A level deals its exercises this many digits longer than the one before.
inline constexpr std::int32_t DigitsPerLevel = 5;
// Beyond this level the next level's digit count no longer fits DigitCount.
inline constexpr std::int32_t MaxLevel = INT32_MAX / DigitsPerLevel;

// The row whose button this is, or none.
constexpr const Row *RowOfButton(std::string_view button)
{
    for (const Row &row : Rows) {
        if (!button.empty() && row.button == button)
            return &row;
    }
    return nullptr;
}

// The row whose answer box this is, or none.
constexpr const Row *RowOfAnswer(std::string_view answer)
{
    for (const Row &row : Rows) {
        if (!answer.empty() && row.answer == answer)
            return &row;
    }
    return nullptr;
}

// The rows dealt DigitCount digits come first, then the binary rows, all
// dealt one longer length.
inline constexpr std::size_t FirstBinaryRow = [] {
    std::size_t first = 0;
    while (first < Rows.size() && Rows[first].lengthFactor == Rows.front().lengthFactor)
        ++first;
    return first;
}();
static_assert(std::all_of(Rows.begin() + FirstBinaryRow, Rows.end(),
                          [](const Row &row) { return row.lengthFactor == Rows.back().lengthFactor; }),
              "rows of one length are dealt together");
inline constexpr std::size_t LargestGroup = std::max(FirstBinaryRow, Rows.size() - FirstBinaryRow);

constexpr bool Expands(int base)
{
    return base == 2 || base == 8 || base == 10 || base == 16;
}

constexpr bool EveryRowExpands()
{
    for (const Row &row : Rows) {
        if (!Expands(row.base) || (!row.answer.empty() && !Expands(row.answerBase)))
            return false;
    }
    return true;
}
static_assert(EveryRowExpands(), "every row's bases are 2, 8, 10 or 16");

template<std::size_t N>
constexpr bool EachOnce(const std::array<std::string_view, N> &names)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (names[i].empty() || names[i] == names[j])
                return false;
        }
    }
    return true;
}
static_assert(EachOnce(Controls), "no control serves twice");

} // namespace drill
