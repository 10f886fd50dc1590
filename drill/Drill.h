// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include "Bits.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace drill {

class Board;
class RandomSource;
struct KeptBoard;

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

namespace detail {

constexpr std::size_t CheckedRowCount()
{
    std::size_t count = 0;
    for (const Row &row : Rows)
        count += row.button.empty() ? 0 : 1;
    return count;
}

} // namespace detail

// The row buttons by their numbers, Button1 first: the order in which an
// advance reads and clears their marks.
inline constexpr std::array<std::string_view, detail::CheckedRowCount()> MarkButtons = [] {
    std::array<std::string_view, detail::CheckedRowCount()> buttons{};
    std::size_t next = 0;
    for (const Row &row : Rows) {
        if (!row.button.empty())
            buttons[next++] = row.button;
    }
    std::sort(buttons.begin(), buttons.end(), [](std::string_view a, std::string_view b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return buttons;
}();

// Every control of the board, each once: what a window must have.
inline constexpr std::array<std::string_view, 2 * Rows.size() + 2 * MarkButtons.size() + 4 + Memos.size()>
    Controls = [] {
        std::array<std::string_view, 2 * Rows.size() + 2 * MarkButtons.size() + 4 + Memos.size()> names{};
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

// What a kept board holds besides the digit count, in the order it is kept:
// first what the drill wrote, which is always kept (the exercises, the
// exercise's bit string, the level and the marks); then what the learner
// typed (the answers, then the scratch boxes), cut where a tab has no room
// for the whole; last the answer's bit string, which is left out where it
// does not fit.
inline constexpr std::array<std::string_view, Rows.size() + 3 + 2 * MarkButtons.size() + Memos.size()>
    KeptControls = [] {
        std::array<std::string_view, Rows.size() + 3 + 2 * MarkButtons.size() + Memos.size()> names{};
        std::size_t next = 0;
        for (const Row &row : Rows)
            names[next++] = row.exercise;
        names[next++] = ExerciseBitsLabel;
        names[next++] = LevelLabel;
        for (const Row &row : Rows) {
            if (!row.button.empty())
                names[next++] = row.button;
        }
        for (const Row &row : Rows) {
            if (!row.answer.empty())
                names[next++] = row.answer;
        }
        for (const std::string_view memo : Memos)
            names[next++] = memo;
        names[next++] = AnswerBitsLabel;
        return names;
    }();

// The first line of a kept board; a board kept in any other form is not
// taken back, but for the form this drill kept before (every text whole, in
// another order).
inline constexpr std::string_view KeptBoardFormat = "number-systems board 2";
inline constexpr std::string_view FormerKeptBoardFormat = "number-systems board 1";

// The row whose button this is, or none.
const Row *RowOfButton(std::string_view button);

// Beyond this level five times the next level no longer fits DigitCount.
inline constexpr std::int32_t MaxLevel = INT32_MAX / 5;

// The drill's handlers, run on the board it is given. FormCreate deals the
// first level; Click on a row's button checks that row, and on Button9
// advances (Button9Click). After a check or an advance the board announces
// its result, wherever the learner's focus is.
class Drill
{
public:
    Drill(Board &board, RandomSource &random);

    void FormCreate();
    void Deal();
    void Click(std::string_view button);
    void Button9Click();

    std::int32_t DigitCount() const;

    // The board as text, for a front-end to keep where the board itself
    // does not outlive a reload (a browser's tab): KeptBoardFormat, the
    // digit count, then each of KeptControls as its name, its length in
    // bytes and its text. The answer's bit string is kept as the name of
    // the answer box it was made of while that box holds the answer
    // checked. Past `budget` bytes, what the learner typed is cut and the
    // answer's bit string left out, so that the board always keeps its
    // level, exercises and marks.
    std::string Keep(std::size_t budget = SIZE_MAX) const;
    // Instead of FormCreate: puts a kept board back, with names,
    // descriptions and tooltips as after a check. A kept board comes from
    // outside; one this drill could not have made is refused, the board left
    // as it was, and false returned.
    bool Restore(std::string_view kept);

private:
    bool CouldHaveMade(const KeptBoard &kept) const;
    void Check(const Row &row);
    void DealRows(std::span<const Row> rows, std::int64_t passes);
    void ShowExercise(const Row &row, std::string text);
    void ShowBits(std::string_view label, std::string bits);
    void ShowMark(const Row &row, std::string_view mark);
    void ShowLevel(std::string level);

    Board &board;
    RandomSource &random;
    std::int32_t digitCount = 0;
    // The row last checked and its answer as it was then, of which the
    // answer's bit string on the board was made.
    const Row *checked = nullptr;
    std::string checkedAnswer;
};

} // namespace drill
