// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "MemoryBoard.h"

#include "Drill.h"

namespace drill {

MemoryBoard::MemoryBoard()
{
    for (const Row &row : Rows) {
        texts.emplace(row.captionLabel, row.caption);
        // Until the first deal an exercise label shows its own name, as in the layout.
        texts.emplace(row.exercise, row.exercise);
        if (!row.answer.empty()) {
            texts.emplace(row.answer, "");
            texts.emplace(row.button, MarkNone);
        }
    }
    texts.emplace(ExerciseBitsLabel, ExerciseBitsLabel);
    texts.emplace(AnswerBitsLabel, AnswerBitsLabel);
    texts.emplace(LevelLabel, "1");
    texts.emplace(NextButton, NextCaption);
    for (const char *memo : {"Memo1", "Memo2", "Memo3", "Memo4"})
        texts.emplace(memo, "");
}

std::string MemoryBoard::ReadText(std::string_view control) const
{
    const auto found = texts.find(control);
    return found == texts.end() ? std::string() : found->second;
}

void MemoryBoard::ReplaceText(std::string_view control, std::string text)
{
    const auto found = texts.find(control);
    if (found == texts.end())
        texts.emplace(control, std::move(text));
    else
        found->second = std::move(text);
}

} // namespace drill
