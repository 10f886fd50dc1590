// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include "Drill.h"
#include "RowTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drill {

// The first line of a kept board. A board kept in this form holds, each
// part under its row's number from 1, top to bottom, so that renaming a
// control keeps every kept tab:
//   level; each row's exercise; each checked row's mark, 1 for "OK";
//   the exercise's bit string of the last check, empty before one;
//   what the learner typed: each checked row's answer, each scratch box;
//   last, where it fits, the answer's bit string, or "=" and the row whose
//   box still holds the answer it was made of.
// A part is its name, a space, its length in bytes, a newline, its text and
// a newline. A board kept in any other form is not taken back, but for the
// two forms this drill kept before, by the control names of their day.
inline constexpr std::string_view KeptBoardFormat = "number-systems board 3";
inline constexpr std::string_view SecondKeptBoardFormat = "number-systems board 2";
inline constexpr std::string_view FirstKeptBoardFormat = "number-systems board 1";

// What the learner typed, kept beside the model: each checked row's answer,
// in the order of Rows, and each scratch box.
struct Typed
{
    std::array<std::string, Rows.size()> answers;
    std::array<std::string, Memos.size()> memos;
};

// A kept board of this model and these typed texts, as Drill::Keep keeps
// its own; for whatever needs a board at a place of its choosing (a
// benchmark at a high level, the fuzz targets' seeds).
std::string KeptBoardOf(const Model &model, const Typed &typed = {}, std::size_t budget = SIZE_MAX);

// A number as the drill writes one: decimal digits with no sign and no
// leading zero, so that a kept board holds each number one way only.
bool IsWrittenNumber(std::string_view text);
// A level as the drill writes one, from 1 up.
std::optional<std::int32_t> ParseLevel(std::string_view text);

} // namespace drill
