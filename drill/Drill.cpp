// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "Drill.h"

#include "Board.h"
#include "Random.h"

#include <charconv>
#include <optional>

namespace drill {
namespace {

constexpr std::size_t FirstBinaryRow = 6;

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

void Drill::FormCreate()
{
    random.Seed();
    digitCount = 5;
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
    std::array<std::string, FirstBinaryRow> texts;
    for (std::size_t i = 0; i < rows.size(); ++i)
        texts[i].reserve(passes > 0 ? static_cast<std::size_t>(passes) : 0);
    for (std::int64_t pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            texts[i].push_back(Digits[static_cast<std::size_t>(random.Draw(rows[i].base))]);
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        board.ReplaceText(rows[i].exercise, std::move(texts[i]));
}

void Drill::Check(const Row &row)
{
    std::string exerciseBits = row.exerciseBits(board.ReadText(row.exercise));
    std::string answerBits = row.answerBits(board.ReadText(row.answer));
    // The board gives back exactly what it was given, so the texts can be
    // compared here instead of being read back from the result labels.
    const bool agreed = exerciseBits == answerBits;
    board.ReplaceText(ExerciseBitsLabel, std::move(exerciseBits));
    board.ReplaceText(AnswerBitsLabel, std::move(answerBits));
    if (agreed)
        board.ReplaceText(row.button, std::string(MarkOk));
}

void Drill::Button1Click() { Check(Rows[0]); }
void Drill::Button2Click() { Check(Rows[1]); }
void Drill::Button3Click() { Check(Rows[2]); }
void Drill::Button4Click() { Check(Rows[3]); }
void Drill::Button5Click() { Check(Rows[5]); }
void Drill::Button6Click() { Check(Rows[4]); }
void Drill::Button7Click() { Check(Rows[6]); }
void Drill::Button8Click() { Check(Rows[7]); }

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
    board.ReplaceText(LevelLabel, std::to_string(next));
    for (const std::string_view button : MarkButtons)
        board.ReplaceText(button, std::string(MarkNone));
    digitCount = 5 * next;
    Deal();
}

std::int32_t Drill::DigitCount() const
{
    return digitCount;
}

} // namespace drill
