// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "Room.h"

#include "Drill.h"

#include <algorithm>
#include <array>
#include <climits>

namespace drill {
namespace {

using Places = std::map<std::string_view, Place, std::less<>>;

bool SameLine(const Place &a, const Place &b)
{
    return a.y < b.Bottom() && b.y < a.Bottom();
}

// The texts that grow with the level, and the one line each has in the layout.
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

bool IsLabel(std::string_view name)
{
    return std::find(GrowingLabels.begin(), GrowingLabels.end(), name) != GrowingLabels.end()
        || std::any_of(Rows.begin(), Rows.end(), [name](const Row &row) { return row.captionLabel == name; });
}

// Where a text that starts at `label` must end: at the nearest control to
// its right on its line, or else at the board's margin.
int RoomEnd(std::string_view label, const std::map<std::string_view, Laid, std::less<>> &controls, int right)
{
    const Place &text = controls.find(label)->second.place;
    int end = right;
    for (const auto &[name, control] : controls) {
        const Place &place = control.place;
        if (place.x > text.x && name != label && SameLine(text, place))
            end = std::min(end, place.x - (IsLabel(name) ? 0 : TextGap));
    }
    return end;
}

// The binary rows' box stands this far under their exercise.
int UnderGap(const Places &design)
{
    for (const Row &row : Rows) {
        if (row.button.empty())
            continue;
        const Place &exercise = design.at(row.exercise);
        const Place &button = design.at(row.button);
        if (button.y >= exercise.Bottom())
            return button.y - exercise.Bottom();
    }
    return BoardMargin;
}

} // namespace

BoardLayout LayOut(const Places &design, int width, TextMeasure &measure)
{
    BoardLayout laid;
    int contentRight = 0;
    for (const auto &[name, place] : design) {
        contentRight = std::max(contentRight, place.Right());
        laid.controls.emplace_hint(laid.controls.end(), name, Laid{place, false});
    }
    laid.leastWidth = contentRight + BoardMargin;
    laid.width = std::max(width, laid.leastWidth);
    const int right = laid.width - BoardMargin;
    const int underGap = UnderGap(design);
    auto &at = laid.controls;
    const auto placeOf = [&](std::string_view name) -> Place & { return at.find(name)->second.place; };

    const std::vector<int> natural = measure.OneLineWidths(GrowingLabels);
    for (std::size_t i = 0; i < GrowingLabels.size(); ++i)
        placeOf(GrowingLabels[i]).width = natural[i];
    Place &level = placeOf(LevelLabel);
    level.x = std::min(level.x, right - level.width);

    // Which texts wrap, and to what width, is known before any height is.
    std::vector<Wrap> wraps;
    for (const Row &row : Rows) {
        const Place &exercise = placeOf(row.exercise);
        if (exercise.Right() > RoomEnd(row.exercise, at, right))
            wraps.push_back({row.exercise, right - exercise.x});
    }
    bool bitsMove = false;
    for (const std::string_view bits : {ExerciseBitsLabel, AnswerBitsLabel})
        bitsMove = bitsMove || placeOf(bits).Right() > RoomEnd(bits, at, right);
    if (bitsMove) {
        for (const std::string_view bits : {ExerciseBitsLabel, AnswerBitsLabel})
            wraps.push_back({bits, right - BoardMargin});
    }
    const std::vector<int> heights = measure.WrappedHeights(wraps);
    const auto wrapOf = [&](std::string_view label) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < wraps.size(); ++i) {
            if (wraps[i].label == label)
                return i;
        }
        return std::nullopt;
    };

    // Row by row, top to bottom: what a row needs more than the layout gave
    // it moves everything under it down.
    int shift = 0;
    std::vector<std::string_view> inRows;
    for (const Row &row : Rows) {
        const Place designed = design.at(row.exercise);
        std::vector<std::string_view> beside, under;
        int rowBottom = designed.Bottom();
        for (const std::string_view name : {row.captionLabel, row.exercise, row.answer, row.button}) {
            if (name.empty())
                continue;
            inRows.push_back(name);
            placeOf(name).y += shift;
            if (name == row.exercise)
                continue;
            rowBottom = std::max(rowBottom, design.at(name).Bottom());
            if (design.at(name).y >= designed.Bottom())
                under.push_back(name);
            else if (name != row.captionLabel)
                beside.push_back(name);
        }
        const std::optional<std::size_t> wrap = wrapOf(row.exercise);
        if (!wrap)
            continue;
        Laid &exercise = at.find(row.exercise)->second;
        exercise.place.width = wraps[*wrap].width;
        exercise.place.height = heights[*wrap];
        exercise.wrapped = true;
        const int grown = exercise.place.height - designed.height;
        int newBottom = rowBottom + shift + grown;
        for (const std::string_view name : under)
            placeOf(name).y += grown;
        // The box and the button, where they stood on the exercise's line,
        // go under it, keeping their places to each other.
        int top = INT_MAX;
        for (const std::string_view name : beside)
            top = std::min(top, design.at(name).y);
        for (const std::string_view name : beside) {
            Place &place = placeOf(name);
            place.y = exercise.place.Bottom() + underGap + design.at(name).y - top;
            newBottom = std::max(newBottom, place.Bottom());
        }
        shift = std::max(shift, newBottom - rowBottom);
    }

    // The rest of the board stands under the rows as it did.
    int bottom = 0;
    for (auto &[name, control] : at) {
        if (std::find(inRows.begin(), inRows.end(), name) == inRows.end())
            control.place.y += shift;
        if (name != ExerciseBitsLabel && name != AnswerBitsLabel)
            bottom = std::max(bottom, control.place.Bottom());
    }
    if (bitsMove) {
        const int spacing = design.at(AnswerBitsLabel).y - design.at(ExerciseBitsLabel).Bottom();
        int top = bottom + underGap;
        for (const std::string_view bits : {ExerciseBitsLabel, AnswerBitsLabel}) {
            const std::size_t wrap = *wrapOf(bits);
            Laid &label = at.find(bits)->second;
            label = Laid{Place{BoardMargin, top, wraps[wrap].width, heights[wrap]}, true};
            top = label.place.Bottom() + spacing;
        }
    }
    for (const auto &[name, control] : at)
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
