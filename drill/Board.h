// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace drill {

// The drill keeps all of its state in the texts of named controls; this is
// everything it asks of whatever carries those controls. The drill decides
// every text, name, description and tooltip, and every announcement; a board
// only puts them where its learner sees and hears them.
class Board
{
public:
    virtual ~Board() = default;

    // A board gives back exactly the text it was last given, even where a
    // label shows only part of it.
    virtual std::string ReadText(std::string_view control) const = 0;
    virtual void ReplaceText(std::string_view control, std::string text) = 0;

    // What a screen reader calls the control and tells of it after its name.
    virtual void SetAccessibleName(std::string_view control, std::string name) = 0;
    virtual void SetDescription(std::string_view control, std::string description) = 0;
    virtual void SetToolTip(std::string_view control, std::string toolTip) = 0;
    // Said to a screen reader wherever the focus is, the same text twice
    // spoken twice.
    virtual void Announce(std::string text) = 0;
};

} // namespace drill
