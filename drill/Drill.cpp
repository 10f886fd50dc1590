// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "Drill.h"

#include "Bits.h"
#include "Board.h"
#include "Kept.h"
#include "Random.h"
#include "Shown.h"
#include "Spoken.h"

#include <array>
#include <optional>
#include <string>

namespace drill {

namespace {

std::string Shown(std::string_view text)
{
    return std::string(ShownPart(text));
}

} // namespace

Drill::Drill(Board &board, RandomSource &random)
    : board(board)
    , random(random)
{
}

void Drill::FormCreate()
{
    random.Seed();
    digitCount = DigitsPerLevel;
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
    DealRows(rows.first(FirstBinaryRow), std::int64_t{rows.front().lengthFactor} * digitCount);
    DealRows(rows.subspan(FirstBinaryRow), std::int64_t{rows.back().lengthFactor} * digitCount);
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
    checkedAnswer = board.ReadText(row.answer);
    checked = &row;
    std::string answerBits = ExpansionOf(row.answerBase)(checkedAnswer);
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
    // The level label is written only by the drill, here and by a restore
    // that takes only a level it could have made, so it always parses;
    // refusing rather than overflowing keeps that true at any level.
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
    digitCount = DigitsPerLevel * next;
    Deal();
}

std::int32_t Drill::DigitCount() const
{
    return digitCount;
}

} // namespace drill
