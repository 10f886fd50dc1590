// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "Drill.h"

#include "Board.h"
#include "Names.h"
#include "Random.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace drill {
namespace {

// The rows dealt DigitCount digits come first, then those dealt three times
// as many.
constexpr std::size_t FirstBinaryRow = [] {
    std::size_t first = 0;
    while (first < Rows.size() && Rows[first].lengthFactor == 1)
        ++first;
    return first;
}();
static_assert(std::all_of(Rows.begin() + FirstBinaryRow, Rows.end(),
                          [](const Row &row) { return row.lengthFactor == 3; }),
              "rows of one length are dealt together");
constexpr std::size_t LargestGroup = std::max(FirstBinaryRow, Rows.size() - FirstBinaryRow);

constexpr bool Expands(int base)
{
    return base == 2 || base == 8 || base == 10 || base == 16;
}

constexpr bool EveryRowExpands()
{
    for (const Row &row : Rows) {
        if (!Expands(row.base) || (!row.answer.empty() && !Expands(row.answerBase)))
            return false;
    }
    return true;
}
static_assert(EveryRowExpands(), "every row's bases are 2, 8, 10 or 16");

constexpr bool EachControlOnce()
{
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (Controls[i].empty() || Controls[i] == Controls[j])
                return false;
        }
    }
    return true;
}
static_assert(EachControlOnce(), "no control serves twice");

std::string Shown(std::string_view text)
{
    return std::string(ShownPart(text));
}

std::optional<std::int32_t> ParseLevel(std::string_view text)
{
    std::int32_t level = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
    if (error != std::errc() || end != text.data() + text.size() || level < 1)
        return std::nullopt;
    return level;
}

} // namespace

Drill::Drill(Board &board, RandomSource &random)
    : board(board)
    , random(random)
{
}

const Row *RowOfButton(std::string_view button)
{
    const auto found = std::find_if(Rows.begin(), Rows.end(), [&](const Row &row) {
        return !button.empty() && row.button == button;
    });
    return found == Rows.end() ? nullptr : &*found;
}

void Drill::FormCreate()
{
    random.Seed();
    digitCount = 5;
    // The names and tooltips follow the texts the layout starts with, as
    // every later write keeps them.
    for (const std::string_view label : {ExerciseBitsLabel, AnswerBitsLabel})
        board.SetToolTip(label, Shown(board.ReadText(label)));
    board.SetAccessibleName(LevelLabel, LevelName(ShownPart(board.ReadText(LevelLabel))));
    for (const Row &row : Rows) {
        if (!row.button.empty())
            ShowMark(row, board.ReadText(row.button));
    }
    Deal();
}

void Drill::Deal()
{
    const std::span<const Row> rows(Rows);
    DealRows(rows.first(FirstBinaryRow), digitCount);
    DealRows(rows.subspan(FirstBinaryRow), std::int64_t{3} * digitCount);
}

// Draws pass by pass, one digit for each row in turn, so a run's sequence of
// draws is the same however the texts are stored; each label is then written
// once, instead of once a digit.
void Drill::DealRows(std::span<const Row> rows, std::int64_t passes)
{
    std::array<std::string, LargestGroup> texts;
    for (std::size_t i = 0; i < rows.size(); ++i)
        texts[i].reserve(passes > 0 ? static_cast<std::size_t>(passes) : 0);
    for (std::int64_t pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            texts[i].push_back(Digits[static_cast<std::size_t>(random.Draw(rows[i].base))]);
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        ShowExercise(rows[i], std::move(texts[i]));
}

// An exercise is its label's tooltip and describes its row's answer box.
void Drill::ShowExercise(const Row &row, std::string text)
{
    std::string shown = Shown(text);
    board.ReplaceText(row.exercise, std::move(text));
    if (!row.answer.empty())
        board.SetDescription(row.answer, shown);
    board.SetToolTip(row.exercise, std::move(shown));
}

void Drill::ShowBits(std::string_view label, std::string bits)
{
    std::string shown = Shown(bits);
    board.ReplaceText(label, std::move(bits));
    board.SetToolTip(label, std::move(shown));
}

// A mark names its button and its row's answer box, after the row's caption.
void Drill::ShowMark(const Row &row, std::string_view mark)
{
    board.SetAccessibleName(row.button, ButtonName(row.caption, mark));
    board.SetAccessibleName(row.answer, AnswerBoxName(row.caption, mark));
}

void Drill::ShowLevel(std::string level)
{
    board.SetAccessibleName(LevelLabel, LevelName(ShownPart(level)));
    board.ReplaceText(LevelLabel, std::move(level));
}

void Drill::Click(std::string_view button)
{
    if (button == NextButton)
        Button9Click();
    else if (const Row *row = RowOfButton(button))
        Check(*row);
}

void Drill::Check(const Row &row)
{
    std::string exerciseBits = ExpansionOf(row.base)(board.ReadText(row.exercise));
    std::string answerBits = ExpansionOf(row.answerBase)(board.ReadText(row.answer));
    // The board gives back exactly what it was given, so the texts can be
    // compared here instead of being read back from the result labels.
    const bool agreed = exerciseBits == answerBits;
    ShowBits(ExerciseBitsLabel, std::move(exerciseBits));
    ShowBits(AnswerBitsLabel, std::move(answerBits));
    if (agreed) {
        board.ReplaceText(row.button, std::string(MarkOk));
        ShowMark(row, MarkOk);
    }
    // Where the focus is, a screen reader speaks only what changes there:
    // not the mark of a button it is not on, nor a name that stays as it was.
    board.Announce(ButtonName(row.caption, board.ReadText(row.button)));
}

void Drill::Button9Click()
{
    for (const std::string_view button : MarkButtons) {
        if (board.ReadText(button) != MarkOk)
            return;
    }
    // The level label is written only here, so it always parses; refusing
    // rather than overflowing keeps that true at any level.
    const std::optional<std::int32_t> level = ParseLevel(board.ReadText(LevelLabel));
    if (!level || *level >= MaxLevel)
        return;
    const std::int32_t next = *level + 1;
    ShowLevel(std::to_string(next));
    // Told first, as a browser passes its page's changes on to a screen
    // reader in the order they were made, and the deal makes many.
    board.Announce(LevelName(board.ReadText(LevelLabel)));
    for (const std::string_view button : MarkButtons) {
        board.ReplaceText(button, std::string(MarkNone));
        ShowMark(*RowOfButton(button), MarkNone);
    }
    digitCount = 5 * next;
    Deal();
}

std::int32_t Drill::DigitCount() const
{
    return digitCount;
}

} // namespace drill
