// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include "Board.h"
#include "Room.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace web {

// The drill's board in a web page: each control is the page element whose id
// is the control's name, and what the drill says is heard through the page's
// live region. The page's side is a few functions of the loader's, which take
// the controls by their numbers. A control's number is its place in
// drill::Controls: the board finds them in that order into the loader's
// Module.controls, by which app.js wires each button to Click(number) and
// Page.cpp's Click takes the name back with Name(number).
class PageBoard final : public drill::Board
{
public:
    PageBoard();

    std::string ReadText(std::string_view control) const override;
    void ReplaceText(std::string_view control, std::string text) override;
    void MarkFirstDifference(std::optional<std::size_t> at) override;
    void SetAccessibleName(std::string_view control, std::string name) override;
    void SetDescription(std::string_view control, std::string description) override;
    void SetToolTip(std::string_view control, std::string toolTip) override;
    void Announce(std::string text) override;

    // The control of this number, or nothing.
    std::string_view Name(int number) const;

    // Puts the controls where the drill's rule says for their texts, where
    // the page has the window's layout; the reflowed layout is the
    // stylesheet's alone.
    void LayOut();

private:
    enum class Kind { Label, Button, Box, Memo };
    // The element of each kind, in the order of Kind.
    static constexpr const char *KindTags = "DIV BUTTON INPUT TEXTAREA";

    struct Control
    {
        int number = 0;
        Kind kind = Kind::Label;
    };

    Control *Find(std::string_view control);
    const Control &At(std::string_view control) const;

    std::map<std::string_view, Control, std::less<>> controls;
    // The layout's own places, which the page carries on its controls.
    drill::Places design{};
    bool placed = false;
    int announcement = 0;
    bool alternate = false;
};

} // namespace web
