// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "Room.h"

#include <algorithm>
#include <array>
#include <climits>

namespace drill {
namespace {

constexpr std::size_t None = Controls.size();
// The narrowest a text is wrapped to, on a window narrowed to nothing.
constexpr int LeastWrap = 64;

constexpr std::size_t IndexOf(std::string_view name)
{
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        if (Controls[i] == name)
            return i;
    }
    return None;
}

// Each row's caption, exercise, box and button, by their places in Controls.
struct RowIndices
{
    std::size_t caption, exercise, answer, button;
};

constexpr std::array<RowIndices, Rows.size()> RowControls = [] {
    std::array<RowIndices, Rows.size()> rows{};
    for (std::size_t i = 0; i < Rows.size(); ++i)
        rows[i] = {IndexOf(Rows[i].captionLabel), IndexOf(Rows[i].exercise), IndexOf(Rows[i].answer),
                   IndexOf(Rows[i].button)};
    return rows;
}();

constexpr std::size_t ExerciseBits = IndexOf(ExerciseBitsLabel);
constexpr std::size_t AnswerBits = IndexOf(AnswerBitsLabel);
constexpr std::size_t Level = IndexOf(LevelLabel);

// The texts that grow with the level.
constexpr std::array<std::string_view, Rows.size() + 3> GrowingLabels = [] {
    std::array<std::string_view, Rows.size() + 3> labels{};
    std::size_t next = 0;
    for (const Row &row : Rows)
        labels[next++] = row.exercise;
    labels[next++] = ExerciseBitsLabel;
    labels[next++] = AnswerBitsLabel;
    labels[next++] = LevelLabel;
    return labels;
}();

constexpr std::array<std::size_t, GrowingLabels.size()> GrowingIndices = [] {
    std::array<std::size_t, GrowingLabels.size()> indices{};
    for (std::size_t i = 0; i < GrowingLabels.size(); ++i)
        indices[i] = IndexOf(GrowingLabels[i]);
    return indices;
}();

constexpr std::array<bool, Controls.size()> IsLabel = [] {
    std::array<bool, Controls.size()> labels{};
    for (const std::size_t label : GrowingIndices)
        labels[label] = true;
    for (const RowIndices &row : RowControls)
        labels[row.caption] = true;
    return labels;
}();

constexpr std::array<bool, Controls.size()> InRow = [] {
    std::array<bool, Controls.size()> inRow{};
    for (const RowIndices &row : RowControls) {
        for (const std::size_t control : {row.caption, row.exercise, row.answer, row.button}) {
            if (control != None)
                inRow[control] = true;
        }
    }
    return inRow;
}();

static_assert(ExerciseBits != None && AnswerBits != None && Level != None);

bool SameLine(const Place &a, const Place &b)
{
    return a.y < b.Bottom() && b.y < a.Bottom();
}

// Where a text at `label` must end: short of the nearest box or button to
// its right on its line, or else at the board's margin. Another label does
// not end it: labels are drawn without a ground, and the only one to the
// right of a text, the level, inks its digits above the foot of its box,
// where the bit strings' line runs.
int RoomEnd(std::size_t label, const std::array<Laid, Controls.size()> &controls, int right)
{
    const Place &text = controls[label].place;
    int end = right;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Place &place = controls[i].place;
        if (!IsLabel[i] && place.x > text.x && SameLine(text, place))
            end = std::min(end, place.x - TextGap);
    }
    return end;
}

// The binary rows' box stands this far under their exercise.
int UnderGap(const Places &design)
{
    for (const RowIndices &row : RowControls) {
        if (row.button == None)
            continue;
        const Place &exercise = design[row.exercise];
        const Place &button = design[row.button];
        if (button.y >= exercise.Bottom())
            return button.y - exercise.Bottom();
    }
    return BoardMargin;
}

} // namespace

const Laid &BoardLayout::Of(std::string_view control) const
{
    return controls[IndexOf(control)];
}

Place BoardLayout::ViewOf(std::string_view control) const
{
    Place view = Of(control).place;
    const auto add = [&](std::size_t other) {
        if (other == None)
            return;
        const Place &place = controls[other].place;
        const int right = std::max(view.Right(), place.Right());
        const int bottom = std::max(view.Bottom(), place.Bottom());
        view.x = std::min(view.x, place.x);
        view.y = std::min(view.y, place.y);
        view.width = right - view.x;
        view.height = bottom - view.y;
    };
    const std::size_t index = IndexOf(control);
    for (const RowIndices &row : RowControls) {
        if (row.answer == index || row.button == index) {
            for (const std::size_t other : {row.caption, row.exercise, row.answer, row.button})
                add(other);
            return view;
        }
    }
    for (const std::size_t other : {ExerciseBits, AnswerBits, Level})
        add(other);
    return view;
}

BoardLayout LayOut(const Places &design, int width, TextMeasure &measure)
{
    BoardLayout laid;
    int contentRight = 0;
    for (std::size_t i = 0; i < design.size(); ++i) {
        contentRight = std::max(contentRight, design[i].Right());
        laid.controls[i] = Laid{design[i], false};
    }
    laid.leastWidth = contentRight + BoardMargin;
    laid.width = std::max(width, laid.leastWidth);
    // Texts keep to the width given even where the board is wider: on a
    // window too narrow for the layout, what scrolls sideways is a box's or
    // a button's edge, never a text.
    const int right = width - BoardMargin;
    const int underGap = UnderGap(design);
    auto &at = laid.controls;

    const std::vector<int> natural = measure.OneLineWidths(GrowingLabels);
    for (std::size_t i = 0; i < GrowingLabels.size(); ++i)
        at[GrowingIndices[i]].place.width = natural[i];
    Place &level = at[Level].place;
    level.x = std::min(level.x, right - level.width);

    // Which texts wrap, and to what width, is known before any height is.
    std::vector<Wrap> wraps;
    std::array<std::size_t, Controls.size()> wrapOf;
    wrapOf.fill(None);
    for (const RowIndices &row : RowControls) {
        const Place &exercise = at[row.exercise].place;
        if (exercise.Right() > RoomEnd(row.exercise, at, right)) {
            wrapOf[row.exercise] = wraps.size();
            wraps.push_back({Controls[row.exercise], std::max(right - exercise.x, LeastWrap)});
        }
    }
    const bool bitsMove = at[ExerciseBits].place.Right() > RoomEnd(ExerciseBits, at, right)
        || at[AnswerBits].place.Right() > RoomEnd(AnswerBits, at, right);
    if (bitsMove) {
        for (const std::size_t bits : {ExerciseBits, AnswerBits}) {
            wrapOf[bits] = wraps.size();
            wraps.push_back({Controls[bits], std::max(right - BoardMargin, LeastWrap)});
        }
    }
    const std::vector<int> heights = measure.WrappedHeights(wraps);

    // Row by row, top to bottom: what a row needs more than the layout gave
    // it moves everything under it down.
    int shift = 0;
    for (const RowIndices &row : RowControls) {
        const Place &designed = design[row.exercise];
        std::array<std::size_t, 3> beside{None, None, None}, under{None, None, None};
        std::size_t besides = 0, unders = 0;
        int rowBottom = designed.Bottom();
        for (const std::size_t control : {row.caption, row.exercise, row.answer, row.button}) {
            if (control == None)
                continue;
            at[control].place.y += shift;
            if (control == row.exercise)
                continue;
            rowBottom = std::max(rowBottom, design[control].Bottom());
            if (design[control].y >= designed.Bottom())
                under[unders++] = control;
            else if (control != row.caption)
                beside[besides++] = control;
        }
        const std::size_t wrap = wrapOf[row.exercise];
        if (wrap == None)
            continue;
        Laid &exercise = at[row.exercise];
        exercise.place.width = wraps[wrap].width;
        exercise.place.height = heights[wrap];
        exercise.wrapped = true;
        const int grown = exercise.place.height - designed.height;
        int newBottom = rowBottom + shift + grown;
        for (std::size_t i = 0; i < unders; ++i)
            at[under[i]].place.y += grown;
        // The box and the button, where they stood on the exercise's line,
        // go under it, keeping their places to each other.
        int top = INT_MAX;
        for (std::size_t i = 0; i < besides; ++i)
            top = std::min(top, design[beside[i]].y);
        for (std::size_t i = 0; i < besides; ++i) {
            Place &place = at[beside[i]].place;
            place.y = exercise.place.Bottom() + underGap + design[beside[i]].y - top;
            newBottom = std::max(newBottom, place.Bottom());
        }
        shift = std::max(shift, newBottom - rowBottom);
    }

    // The rest of the board stands under the rows as it did.
    int bottom = 0;
    for (std::size_t i = 0; i < at.size(); ++i) {
        if (!InRow[i])
            at[i].place.y += shift;
        if (i != ExerciseBits && i != AnswerBits)
            bottom = std::max(bottom, at[i].place.Bottom());
    }
    if (bitsMove) {
        const int spacing = design[AnswerBits].y - design[ExerciseBits].Bottom();
        int top = bottom + underGap;
        for (const std::size_t bits : {ExerciseBits, AnswerBits}) {
            const std::size_t wrap = wrapOf[bits];
            at[bits] = Laid{Place{BoardMargin, top, wraps[wrap].width, heights[wrap]}, true};
            top = at[bits].place.Bottom() + spacing;
        }
    }
    for (const Laid &control : at)
        laid.height = std::max(laid.height, control.place.Bottom() + BoardMargin);
    return laid;
}

std::optional<std::size_t> FirstDifference(std::string_view exerciseBits, std::string_view answerBits)
{
    if (exerciseBits.empty() || exerciseBits.find_first_not_of("01") != std::string_view::npos)
        return std::nullopt;
    std::size_t offset = 0;
    while (offset < exerciseBits.size() && offset < answerBits.size() && exerciseBits[offset] == answerBits[offset])
        ++offset;
    if (offset == exerciseBits.size() && offset == answerBits.size())
        return std::nullopt;
    return offset;
}

} // namespace drill
