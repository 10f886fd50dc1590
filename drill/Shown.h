// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include "Utf8.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace drill {

// What every window of the drill shows of its texts, and in what letters, so
// that a learner sees the same wherever the drill runs.

// The layout was drawn in "MS Sans Serif", which few systems have in a form
// that scales and holds Cyrillic, at these sizes in pixels: every control's
// text, and the level's large digits.
inline constexpr int LayoutPixelSize = 11;
inline constexpr int LevelPixelSize = 32;
// Where it is missing, fonts with the metrics of Arial stand for it, close to
// its own; a platform adds a last resort of its own.
inline constexpr std::array<std::string_view, 3> StandInFonts{"Liberation Sans", "Arial", "Helvetica"};

// A long text wraps, and this much of it is some eighty lines of digits, a
// bit string of level 400 whole; more would fill screen after screen and
// cost its layout at every deal, check and repaint. Tooltips and
// descriptions show as much.
inline constexpr std::size_t ShownBytes = 8192;

// The first ShownBytes of a text, cut at a whole UTF-8 character.
constexpr std::string_view ShownPart(std::string_view text)
{
    return CutAtCharacter(text, ShownBytes);
}

} // namespace drill
