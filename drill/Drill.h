// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include "RowTable.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace drill {

class Board;
class RandomSource;
struct KeptBoard;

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
