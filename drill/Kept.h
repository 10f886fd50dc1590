// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include "RowTable.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace drill {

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

// A number as the drill writes one: decimal digits with no sign and no
// leading zero, so that a kept board holds each number one way only.
bool IsWrittenNumber(std::string_view text);
// A level as the drill writes one, from 1 up.
std::optional<std::int32_t> ParseLevel(std::string_view text);

} // namespace drill
