// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace drill {

// A view of the drill's model, and what the learner types: this is
// everything the drill asks of whatever carries its named controls. The
// drill decides every text, name, description and tooltip, and every
// announcement; a board only puts them where its learner sees and hears
// them. The drill reads back only what the learner typed, and the texts the
// layout gives the bit-string labels before the first check.
class Board
{
public:
    virtual ~Board() = default;

    // What a box holds, as typed; a label's text as the layout has it.
    virtual std::string ReadText(std::string_view control) const = 0;
    virtual void ReplaceText(std::string_view control, std::string text) = 0;
    // Where the two bit strings first differ, in bytes of what their labels
    // show (all bits before it, so as many characters); none where they do
    // not, or before the first check.
    virtual void MarkFirstDifference(std::optional<std::size_t> at) = 0;

    // What a screen reader calls the control and tells of it after its name.
    virtual void SetAccessibleName(std::string_view control, std::string name) = 0;
    virtual void SetDescription(std::string_view control, std::string description) = 0;
    virtual void SetToolTip(std::string_view control, std::string toolTip) = 0;
    // Said to a screen reader wherever the focus is, the same text twice
    // spoken twice.
    virtual void Announce(std::string text) = 0;
};

} // namespace drill
