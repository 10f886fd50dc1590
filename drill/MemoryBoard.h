// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include "Board.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drill {

// A board without a window, holding the texts the window starts with, and
// keeping what a screen reader and a pointer would be given.
class MemoryBoard final : public Board
{
public:
    MemoryBoard();

    std::string ReadText(std::string_view control) const override;
    void ReplaceText(std::string_view control, std::string text) override;
    void MarkFirstDifference(std::optional<std::size_t> at) override;
    void SetAccessibleName(std::string_view control, std::string name) override;
    void SetDescription(std::string_view control, std::string description) override;
    void SetToolTip(std::string_view control, std::string toolTip) override;
    void Announce(std::string text) override;

    std::string AccessibleName(std::string_view control) const;
    std::string Description(std::string_view control) const;
    std::string ToolTip(std::string_view control) const;
    std::optional<std::size_t> FirstDifference() const;
    // Everything announced, oldest first.
    const std::vector<std::string> &Announcements() const;

private:
    using Texts = std::map<std::string, std::string, std::less<>>;

    static std::string Find(const Texts &texts, std::string_view control);
    static void Put(Texts &texts, std::string_view control, std::string text);

    Texts texts;
    Texts names;
    Texts descriptions;
    Texts toolTips;
    std::vector<std::string> announcements;
    std::optional<std::size_t> firstDifference;
};

} // namespace drill
