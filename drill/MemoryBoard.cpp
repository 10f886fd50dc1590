// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "MemoryBoard.h"

#include "Drill.h"

namespace drill {

// Keeps a board's state in memory, so that what is written to it can be read back without a
// window. Construction fills in the starting texts; names, descriptions and tool tips start empty
// and live in maps of their own, so setting one for a control leaves its text alone. Writes go
// through Put and reads through Find, while announcements pile up in order and the first
// difference holds just the latest value.
MemoryBoard::MemoryBoard()
{
    for (const Row &row : Rows) {
        texts.emplace(row.captionLabel, row.caption);
        // Until the first deal an exercise label shows its own name, as in the layout.
        texts.emplace(row.exercise, row.exercise);
        // A row without an answer box is skipped, or its empty name would become a key.
        if (!row.answer.empty()) {
            texts.emplace(row.answer, "");
            texts.emplace(row.button, MarkNone);
        }
    }
    texts.emplace(ExerciseBitsLabel, ExerciseBitsLabel);
    texts.emplace(AnswerBitsLabel, AnswerBitsLabel);
    texts.emplace(LevelLabel, "1");
    texts.emplace(NextButton, NextCaption);
    for (const std::string_view memo : Memos)
        texts.emplace(memo, "");
}

// An unknown control reads as empty, the same as one whose text is empty, and the lookup adds no
// entry.
std::string MemoryBoard::Find(const Texts &texts, std::string_view control)
{
    const auto found = texts.find(control);
    return found == texts.end() ? std::string() : found->second;
}

// Adds a control not yet in the map, since emplace alone would leave an existing text unchanged.
void MemoryBoard::Put(Texts &texts, std::string_view control, std::string text)
{
    const auto found = texts.find(control);
    if (found == texts.end())
        texts.emplace(control, std::move(text));
    else
        found->second = std::move(text);
}

std::string MemoryBoard::ReadText(std::string_view control) const
{
    return Find(texts, control);
}

void MemoryBoard::ReplaceText(std::string_view control, std::string text)
{
    Put(texts, control, std::move(text));
}

// Passing nullopt clears an earlier mark.
void MemoryBoard::MarkFirstDifference(std::optional<std::size_t> at)
{
    firstDifference = at;
}

void MemoryBoard::SetAccessibleName(std::string_view control, std::string name)
{
    Put(names, control, std::move(name));
}

void MemoryBoard::SetDescription(std::string_view control, std::string description)
{
    Put(descriptions, control, std::move(description));
}

void MemoryBoard::SetToolTip(std::string_view control, std::string toolTip)
{
    Put(toolTips, control, std::move(toolTip));
}

void MemoryBoard::Announce(std::string text)
{
    announcements.push_back(std::move(text));
}

std::string MemoryBoard::AccessibleName(std::string_view control) const
{
    return Find(names, control);
}

std::string MemoryBoard::Description(std::string_view control) const
{
    return Find(descriptions, control);
}

std::string MemoryBoard::ToolTip(std::string_view control) const
{
    return Find(toolTips, control);
}

std::optional<std::size_t> MemoryBoard::FirstDifference() const
{
    return firstDifference;
}

// The reference follows later announcements, but references to single elements may dangle once
// Announce makes the vector grow.
const std::vector<std::string> &MemoryBoard::Announcements() const
{
    return announcements;
}

} // namespace drill
