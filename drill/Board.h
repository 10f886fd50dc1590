// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace drill {

// The drill keeps all of its state in the texts of named controls; this is
// everything it asks of whatever carries those controls.
class Board
{
public:
    virtual ~Board() = default;

    virtual std::string ReadText(std::string_view control) const = 0;
    virtual void ReplaceText(std::string_view control, std::string text) = 0;
};

} // namespace drill
