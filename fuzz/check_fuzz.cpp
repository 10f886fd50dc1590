// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

// Drives a row's check on a board in memory and asserts what a learner relies
// on: the mark becomes "OK" exactly when the answer, read in the row's answer
// base (blanks, leading zeros and upper-case hexadecimal allowed), has the
// exercise's value, and a mark that reads "OK" stays "OK".
//
// Input: the first byte says whether the mark already reads "OK" (bit 3),
// and picks the row: its other seven bits, as a number, modulo the number of
// checked rows, in the rows' order top to bottom (so '0' to '7' are rows 1
// to 8 while there are eight); the bytes up to the first newline are the
// exercise, where a digit of the row's base stands for itself and any other
// byte for its value modulo the base, dealt behind leading zeros to its
// level's length; everything after the newline is the answer. So
// "00001f\n37" is row 1, exercise 0001f, answer 37.
#include "Drill.h"
#include "Kept.h"
#include "MemoryBoard.h"
#include "Oracle.h"
#include "Random.h"
#include "Rows.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const unsigned pick = (data[0] & 0xF0u) >> 1 | (data[0] & 7u);
    const oracle::Row &row = oracle::CheckedRows[pick % oracle::CheckedRows.size()];
    const bool marked = (data[0] & 8) != 0;

    const std::string_view rest(reinterpret_cast<const char *>(data + 1), size - 1);
    const std::size_t newline = rest.find('\n');
    std::string exercise;
    for (const char c : rest.substr(0, newline)) {
        // Exercises are dealt in lower case.
        const int value = c >= 'A' && c <= 'Z' ? 99 : oracle::DigitValue(c);
        exercise.push_back(drill::Digits[static_cast<std::size_t>(
            value < row.base ? value : static_cast<unsigned char>(c) % row.base)]);
    }
    if (exercise.empty())
        return 0;
    const std::string answer(newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1));

    // The exercise is dealt at the first level long enough for it, behind
    // leading zeros, as a kept board brings it back.
    const auto index = static_cast<std::size_t>(drill::RowOfAnswer(row.answer) - drill::Rows.data());
    const std::size_t perLevel = static_cast<std::size_t>(drill::DigitsPerLevel * row.lengthFactor);
    drill::Model model;
    model.level = static_cast<std::int32_t>((exercise.size() + perLevel - 1) / perLevel);
    for (std::size_t i = 0; i < drill::Rows.size(); ++i) {
        model.exercises[i].assign(static_cast<std::size_t>(drill::DigitsPerLevel * drill::Rows[i].lengthFactor) *
                                      static_cast<std::size_t>(model.level),
                                  '0');
    }
    exercise.insert(0, model.exercises[index].size() - exercise.size(), '0');
    model.exercises[index] = exercise;
    model.right[index] = marked;
    drill::MemoryBoard board;
    drill::EngineRandom random(1);
    drill::Drill session(board, random);
    if (!session.Restore(drill::KeptBoardOf(model)))
        std::abort();
    board.ReplaceText(row.answer, answer);

    session.Click(row.button);

    const std::optional<oracle::Number> given = oracle::Read(answer, row.answerBase);
    const bool right = given && *given == *oracle::Read(exercise, row.base);
    if (board.ReadText(row.button) != ((marked || right) ? "OK" : "None"))
        std::abort();
    if (session.State().exercises[index] != exercise || board.ReadText(row.answer) != answer)
        std::abort();
    return 0;
}
