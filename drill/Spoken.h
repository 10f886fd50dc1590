// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace drill {

// What every window of the drill calls the controls whose names change with
// the board, which is what a screen reader speaks of them.

inline constexpr std::string_view LevelCaption = "Уровень";

// What a check or an advance did is told through this, which the window and
// the page each add beside the layout's controls.
inline constexpr std::string_view Announcement = "Announcement";

// A row button is named by its row and its mark: "16 - > 8: OK".
inline std::string ButtonName(std::string_view caption, std::string_view mark)
{
    return std::string(caption).append(": ").append(mark);
}

// An answer box by the same two: "16 - > 8, OK".
inline std::string AnswerBoxName(std::string_view caption, std::string_view mark)
{
    return std::string(caption).append(", ").append(mark);
}

// The level by its word and number: "Уровень 2".
inline std::string LevelName(std::string_view level)
{
    return std::string(LevelCaption).append(" ").append(level);
}

} // namespace drill
