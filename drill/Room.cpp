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
    return std::ranges::find(GrowingLabels, name) != GrowingLabels.end()
        || std::ranges::any_of(Rows, [name](const Row &row) { return row.captionLabel == name; });
}

// Where a text that starts at `label` must end: at the nearest control to
// its right on its line, or else at the board's margin.
int RoomEnd(std::string_view label, const Places &places, int right)
{
    const Place &text = places.at(label);
    int end = right;
    for (const auto &[name, place] : places) {
        if (name != label && place.x > text.x && SameLine(text, place))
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
    for (const auto &[name, place] : design)
        contentRight = std::max(contentRight, place.Right());
    laid.leastWidth = contentRight + BoardMargin;
    laid.width = std::max(width, laid.leastWidth);
    const int right = laid.width - BoardMargin;
    const int underGap = UnderGap(design);

    const std::vector<int> natural = measure.OneLineWidths(GrowingLabels);
    Places places = design;
    for (std::size_t i = 0; i < GrowingLabels.size(); ++i)
        places[GrowingLabels[i]].width = natural[i];

    // Which texts wrap, and to what width, is known before any height is.
    std::vector<Wrap> wraps;
    for (const Row &row : Rows) {
        const Place &exercise = places.at(row.exercise);
        if (exercise.Right() > RoomEnd(row.exercise, design, right))
            wraps.push_back({row.exercise, right - exercise.x});
    }
    Place &level = places[LevelLabel];
    level.x = std::min(level.x, right - level.width);
    const bool bitsMove = std::ranges::any_of(std::array{ExerciseBitsLabel, AnswerBitsLabel}, [&](std::string_view bits) {
        Places around = design;
        around[LevelLabel] = level;
        return places.at(bits).Right() > RoomEnd(bits, around, right);
    });
    if (bitsMove) {
        for (const std::string_view bits : {ExerciseBitsLabel, AnswerBitsLabel})
            wraps.push_back({bits, right - BoardMargin});
    }
    const std::vector<int> heights = measure.WrappedHeights(wraps);
    const auto wrapOf = [&](std::string_view label) -> std::optional<int> {
        for (std::size_t i = 0; i < wraps.size(); ++i) {
            if (wraps[i].label == label)
                return static_cast<int>(i);
        }
        return std::nullopt;
    };
    std::map<std::string_view, bool, std::less<>> wrapped;

    // Row by row, top to bottom: what a row needs more than the layout gave
    // it moves everything under it down.
    int shift = 0;
    std::vector<std::string_view> placed;
    for (const Row &row : Rows) {
        const Place designed = design.at(row.exercise);
        std::vector<std::string_view> beside, under;
        int rowBottom = designed.Bottom();
        for (const std::string_view name : {row.captionLabel, row.answer, row.button}) {
            if (name.empty())
                continue;
            rowBottom = std::max(rowBottom, design.at(name).Bottom());
            (design.at(name).y < designed.Bottom() ? beside : under).push_back(name);
        }
        for (const std::string_view name : {row.captionLabel, row.exercise, row.answer, row.button}) {
            if (!name.empty()) {
                places[name].y += shift;
                placed.push_back(name);
            }
        }
        const std::optional<int> wrap = wrapOf(row.exercise);
        if (!wrap)
            continue;
        Place &exercise = places[row.exercise];
        exercise.width = wraps[*wrap].width;
        exercise.height = heights[*wrap];
        wrapped[row.exercise] = true;
        const int grown = exercise.height - designed.height;
        int newBottom = rowBottom + shift + grown;
        for (const std::string_view name : under)
            places[name].y += grown;
        // The box and the button, where they stood on the exercise's line,
        // go under it, keeping their places to each other.
        std::vector<std::string_view> moving;
        for (const std::string_view name : beside) {
            if (name != row.captionLabel)
                moving.push_back(name);
        }
        if (!moving.empty()) {
            int top = INT_MAX;
            for (const std::string_view name : moving)
                top = std::min(top, design.at(name).y);
            for (const std::string_view name : moving) {
                Place &place = places[name];
                place.y = exercise.Bottom() + underGap + design.at(name).y - top;
                newBottom = std::max(newBottom, place.Bottom());
            }
        }
        shift = std::max(shift, newBottom - rowBottom);
    }

    // The rest of the board stands under the rows as it did.
    int bottom = 0;
    for (auto &[name, place] : places) {
        if (std::ranges::find(placed, name) == placed.end())
            place.y += shift;
        if (name != ExerciseBitsLabel && name != AnswerBitsLabel)
            bottom = std::max(bottom, place.Bottom());
    }
    if (bitsMove) {
        const int spacing = design.at(AnswerBitsLabel).y - design.at(ExerciseBitsLabel).Bottom();
        int top = bottom + underGap;
        for (const std::string_view bits : {ExerciseBitsLabel, AnswerBitsLabel}) {
            const int wrap = *wrapOf(bits);
            places[bits] = Place{BoardMargin, top, wraps[wrap].width, heights[wrap]};
            wrapped[bits] = true;
            top = places[bits].Bottom() + spacing;
        }
    }
    for (const auto &[name, place] : places) {
        laid.controls[name] = Laid{place, wrapped.contains(name)};
        laid.height = std::max(laid.height, place.Bottom() + BoardMargin);
    }
    return laid;
}

std::optional<std::size_t> FirstDifference(std::string_view exerciseBits, std::string_view answerBits)
{
    if (exerciseBits.empty() || exerciseBits.find_first_not_of("01") != std::string_view::npos)
        return std::nullopt;
    const auto [at, _] = std::ranges::mismatch(exerciseBits, answerBits);
    const auto offset = static_cast<std::size_t>(at - exerciseBits.begin());
    if (offset == exerciseBits.size() && offset == answerBits.size())
        return std::nullopt;
    return offset;
}

} // namespace drill
