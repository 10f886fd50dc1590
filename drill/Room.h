// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include "Drill.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace drill {

// Where every window of the drill puts its controls once their texts are
// dealt: the layout's own places while each text fits the room the layout
// gives it, and more room, further down, where a text outgrows it. Each
// front-end measures the texts in its own font and lays them out with its
// own toolkit; the choice of places is made here, once.

struct Place
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool operator==(const Place &) const = default;
};

// A label to be wrapped, at any character, to this width.
struct Wrap
{
    std::string_view label;
    int width = 0;
};

// What a front-end measures of a label's text as it shows it, in whole
// pixels rounded up. It is asked for all widths at once, then for all
// heights, so that a page lays itself out twice a deal, not once a label.
class TextMeasure
{
public:
    virtual ~TextMeasure() = default;
    virtual std::vector<int> OneLineWidths(std::span<const std::string_view> labels) = 0;
    virtual std::vector<int> WrappedHeights(std::span<const Wrap> labels) = 0;
};

struct Laid
{
    Place place;
    // Wrapped at any character to its width; otherwise on one line.
    bool wrapped = false;
};

// Every control's place, in the order of Controls.
using Places = std::array<Place, Controls.size()>;

struct BoardLayout
{
    // In the order of Controls.
    std::array<Laid, Controls.size()> controls;
    // The room the board needs: never less than the layout's own, nor than
    // the width it was given.
    int width = 0;
    int height = 0;
    // The width below which the board's layout would not fit.
    int leastWidth = 0;

    // The control of this name, which must be one of Controls.
    const Laid &Of(std::string_view control) const;
    // What should come into view with a control that takes the focus: a
    // row's box or button with its row's caption and exercise; the scratch
    // boxes and "Далее" with the bit strings and the level.
    Place ViewOf(std::string_view control) const;
};

// The board's margin, left and right of the longest line and below the
// last control.
inline constexpr int BoardMargin = 8;
// Between a text and a box or button to its right on the same line, clear
// of its border.
inline constexpr int TextGap = 4;

// The places of the board's controls on a board `width` wide, given their
// places in the layout; a board narrower than its layout keeps the layout's
// width, its texts the width given. What moves:
// - an exercise that outgrows its line wraps to the board's margin, and its
//   row's box and button, where they stood beside it, go under its last
//   line as the binary rows' stand under theirs; what is below moves down;
// - the level, past the margin, keeps to the margin;
// - the two bit strings, where either outgrows its place, stand under all
//   else, one above the other, wrapped to one width, so that they break
//   at the same places.
BoardLayout LayOut(const Places &design, int width, TextMeasure &measure);

// Where two bit strings shown one above the other first differ, in bytes
// from their start: at a whole character of either. None while the
// exercise's holds no bit string (the layout's own caption), or where the
// two are the same.
std::optional<std::size_t> FirstDifference(std::string_view exerciseBits, std::string_view answerBits);

} // namespace drill
