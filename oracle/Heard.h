// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace oracle {

// What a screen reader is told of the board, written out here apart from the
// drill's own words.

// A row button's name, and what is announced after its check: "16 - > 8: OK".
inline std::string ButtonHeard(std::string_view caption, std::string_view mark)
{
    return std::string(caption) + ": " + std::string(mark);
}

// An answer box's name: "16 - > 8, OK".
inline std::string BoxHeard(std::string_view caption, std::string_view mark)
{
    return std::string(caption) + ", " + std::string(mark);
}

// The level's name, and what is announced after an advance: "Уровень 2".
inline std::string LevelHeard(int level)
{
    return "Уровень " + std::to_string(level);
}

} // namespace oracle
