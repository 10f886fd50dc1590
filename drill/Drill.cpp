// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "Drill.h"

#include "Bits.h"
#include "Board.h"
#include "Random.h"
#include "Room.h"
#include "Shown.h"
#include "Spoken.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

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
    model = Model();
    ShowLastCheck();
    ShowLevel();
    for (std::size_t row = 0; row < Rows.size(); ++row)
        ShowMark(row);
    Deal();
}

void Drill::Deal()
{
    const std::int64_t digits = DigitCount();
    DealRows(0, FirstBinaryRow, std::int64_t{Rows.front().lengthFactor} * digits);
    DealRows(FirstBinaryRow, Rows.size() - FirstBinaryRow, std::int64_t{Rows.back().lengthFactor} * digits);
}

// Draws pass by pass, one digit for each row in turn, so a run's sequence of
// draws is the same however the texts are stored; each label is then written
// once, instead of once a digit.
void Drill::DealRows(std::size_t first, std::size_t count, std::int64_t passes)
{
    const std::size_t length = passes > 0 ? static_cast<std::size_t>(passes) : 0;
    for (std::size_t row = first; row < first + count; ++row) {
        model.exercises[row].clear();
        model.exercises[row].reserve(length);
    }
    for (std::int64_t pass = 0; pass < passes; ++pass) {
        for (std::size_t row = first; row < first + count; ++row)
            model.exercises[row].push_back(Digits[static_cast<std::size_t>(random.Draw(Rows[row].base))]);
    }
    for (std::size_t row = first; row < first + count; ++row)
        ShowExercise(row);
}

// An exercise is its label's tooltip and describes its row's answer box.
void Drill::ShowExercise(std::size_t row)
{
    const std::string shown = Shown(model.exercises[row]);
    board.ReplaceText(Rows[row].exercise, shown);
    if (!Rows[row].answer.empty())
        board.SetDescription(Rows[row].answer, shown);
    board.SetToolTip(Rows[row].exercise, shown);
}

// A mark is its button's text, and names the button and its row's answer
// box, after the row's caption.
void Drill::ShowMark(std::size_t row)
{
    const Row &shown = Rows[row];
    if (shown.button.empty())
        return;
    const std::string_view mark = model.right[row] ? MarkOk : MarkNone;
    board.ReplaceText(shown.button, std::string(mark));
    board.SetAccessibleName(shown.button, ButtonName(shown.caption, mark));
    board.SetAccessibleName(shown.answer, AnswerBoxName(shown.caption, mark));
}

void Drill::ShowLevel()
{
    std::string level = std::to_string(model.level);
    board.SetAccessibleName(LevelLabel, LevelName(level));
    board.ReplaceText(LevelLabel, std::move(level));
}

// Until the first check, and where a kept board had no room for the
// answer's bit string, a label keeps the layout's own text.
void Drill::ShowLastCheck()
{
    const auto show = [&](std::string_view label, const std::string *bits) {
        std::string shown = bits ? Shown(*bits) : Shown(board.ReadText(label));
        if (bits)
            board.ReplaceText(label, shown);
        board.SetToolTip(label, shown);
        return shown;
    };
    const LastCheck *last = model.lastCheck ? &*model.lastCheck : nullptr;
    const std::string exerciseBits = show(ExerciseBitsLabel, last ? &last->exerciseBits : nullptr);
    const std::string answerBits =
        show(AnswerBitsLabel, last && last->answerBits ? &*last->answerBits : nullptr);
    board.MarkFirstDifference(last ? FirstDifference(exerciseBits, answerBits) : std::nullopt);
}

void Drill::Click(std::string_view button)
{
    if (button == NextButton)
        Button9Click();
    else if (const Row *row = RowOfButton(button))
        Check(static_cast<std::size_t>(row - Rows.data()));
}

void Drill::Check(std::size_t row)
{
    const Row &checked = Rows[row];
    LastCheck last;
    last.row = &checked;
    last.answer = board.ReadText(checked.answer);
    last.exerciseBits = ExpansionOf(checked.base)(model.exercises[row]);
    last.answerBits = ExpansionOf(checked.answerBase)(last.answer);
    const bool agreed = last.exerciseBits == *last.answerBits;
    model.lastCheck = std::move(last);
    ShowLastCheck();
    if (agreed) {
        model.right[row] = true;
        ShowMark(row);
    }
    // Where the focus is, a screen reader speaks only what changes there:
    // not the mark of a button it is not on, nor a name that stays as it was.
    board.Announce(ButtonName(checked.caption, model.right[row] ? MarkOk : MarkNone));
}

void Drill::Button9Click()
{
    for (std::size_t row = 0; row < Rows.size(); ++row) {
        if (!Rows[row].button.empty() && !model.right[row])
            return;
    }
    // Refusing rather than overflowing keeps the digit count in its type at
    // any level.
    if (model.level >= MaxLevel)
        return;
    ++model.level;
    ShowLevel();
    // Told first, as a browser passes its page's changes on to a screen
    // reader in the order they were made, and the deal makes many.
    board.Announce(LevelName(std::to_string(model.level)));
    model.right = {};
    for (std::size_t row = 0; row < Rows.size(); ++row)
        ShowMark(row);
    Deal();
}

const Model &Drill::State() const
{
    return model;
}

std::int32_t Drill::DigitCount() const
{
    return DigitsPerLevel * model.level;
}

} // namespace drill
