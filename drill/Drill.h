// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include "RowTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drill {

class Board;
class RandomSource;
struct KeptBoard;

// The result of the last check, which the two bit-string labels show.
struct LastCheck
{
    std::string exerciseBits;
    // None where a kept board had no room for it: the label then shows the
    // layout's own text.
    std::optional<std::string> answerBits;
    // The row checked and its answer as it was then, of which answerBits was
    // made; none where a board kept in an earlier form did not say.
    const Row *row = nullptr;
    std::string answer;
};

// What the drill has decided, of which the board is a view.
struct Model
{
    std::int32_t level = 1;
    // In the order of Rows.
    std::array<std::string, Rows.size()> exercises;
    // Whether each row, in the order of Rows, reads "OK".
    std::array<bool, Rows.size()> right{};
    // None before the first check.
    std::optional<LastCheck> lastCheck;
};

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

    const Model &State() const;
    std::int32_t DigitCount() const;

    // The board as text, for a front-end to keep where the board itself
    // does not outlive a reload (a browser's tab): KeptBoardFormat, then the
    // model and what the learner typed, each part under its row's number.
    // Past `budget` bytes, what the learner typed is cut and the answer's
    // bit string left out, so that the board always keeps its level,
    // exercises, marks and the exercise's bit string.
    std::string Keep(std::size_t budget = SIZE_MAX) const;
    // Instead of FormCreate: puts a kept board back, with names,
    // descriptions and tooltips as after a check. A kept board comes from
    // outside; one this drill could not have made is refused, the board left
    // as it was, and false returned.
    bool Restore(std::string_view kept);

private:
    bool CouldHaveMade(const KeptBoard &kept) const;
    void Check(std::size_t row);
    void DealRows(std::size_t first, std::size_t count, std::int64_t passes);
    void ShowExercise(std::size_t row);
    void ShowMark(std::size_t row);
    void ShowLevel();
    void ShowLastCheck();

    Board &board;
    RandomSource &random;
    Model model;
};

} // namespace drill
