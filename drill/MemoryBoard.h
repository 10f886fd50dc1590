// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include "Board.h"

#include <map>
#include <string>
#include <string_view>

namespace drill {

// A board without a window, holding the texts the window starts with.
class MemoryBoard final : public Board
{
public:
    MemoryBoard();

    std::string ReadText(std::string_view control) const override;
    void ReplaceText(std::string_view control, std::string text) override;

private:
    std::map<std::string, std::string, std::less<>> texts;
};

} // namespace drill
