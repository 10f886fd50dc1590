// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include "Board.h"

#include <emscripten/val.h>

#include <map>
#include <string>
#include <string_view>

namespace web {

// The drill's board in a web page: each control is the page element whose id
// is the control's name, and what the drill says it is heard through the
// page's live region.
class PageBoard final : public drill::Board
{
public:
    explicit PageBoard(const emscripten::val &document);

    std::string ReadText(std::string_view control) const override;
    void ReplaceText(std::string_view control, std::string text) override;
    void SetAccessibleName(std::string_view control, std::string name) override;
    void SetDescription(std::string_view control, std::string description) override;
    void SetToolTip(std::string_view control, std::string toolTip) override;
    void Announce(std::string text) override;

private:
    enum class Kind { Label, Button, Box, Memo };

    struct Control
    {
        emscripten::val element;
        Kind kind = Kind::Label;
        // The text the drill last wrote into a label or a button: a label
        // shows only the part of it that a screen can hold.
        std::string text;
    };

    void SetAttribute(std::string_view control, const char *attribute, std::string value);

    std::map<std::string, Control, std::less<>> controls;
    emscripten::val announcement;
    bool alternate = false;
};

} // namespace web
