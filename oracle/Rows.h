// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace oracle {

// A row as the learner meets it, written out here, apart from the drill's own
// table, so that the tests notice when that table changes.
// The fields and their order are the drill's own table's (drill/RowTable.h).
struct Row
{
    std::string_view captionLabel;
    std::string_view caption;
    std::string_view exercise;
    int base;
    // The exercise's length in units of the level's digit count.
    int lengthFactor;
    std::string_view answer;
    int answerBase;
    std::string_view button;
};

// Top to bottom; rows 5 and 6 take their buttons crosswise, and the last row
// has nothing to answer.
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

// The rows with an answer box and a button, which come first.
inline constexpr std::size_t CheckedRowCount = [] {
    std::size_t count = 0;
    while (count < Rows.size() && !Rows[count].button.empty())
        ++count;
    return count;
}();
static_assert(std::all_of(Rows.begin() + CheckedRowCount, Rows.end(), [](const Row &row) { return row.button.empty(); }),
              "the rows with an answer box and a button come first");
inline constexpr std::span<const Row, CheckedRowCount> CheckedRows(Rows.data(), CheckedRowCount);

// The row of an answer box, by the box's name; a name of no box does not compile.
consteval const Row &RowOf(std::string_view answer)
{
    for (const Row &row : CheckedRows) {
        if (row.answer == answer)
            return row;
    }
    throw "no row has this answer box";
}

} // namespace oracle
