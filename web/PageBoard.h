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
// is the control's name. Beside the texts, it keeps the names and tooltips
// that screen readers and pointers read current, as the window does.
class PageBoard final : public drill::Board
{
public:
    explicit PageBoard(const emscripten::val &document);

    std::string ReadText(std::string_view control) const override;
    void ReplaceText(std::string_view control, std::string text) override;

private:
    enum class Kind { Label, Button, Box, Memo };

    struct Control
    {
        emscripten::val element;
        Kind kind = Kind::Label;
        // The text the drill last wrote into a label or a button: a label
        // shows only the part of it that a screen can hold.
        std::string text;
        // Exercise and result labels show their text as their tooltip too.
        bool toolTip = false;
        // A mark names its row's answer box as well as itself.
        emscripten::val answerBox = emscripten::val::undefined();
        // Goes before the text in the accessible name: the row's caption for
        // a mark, the word for the level.
        std::string_view caption;
    };

    std::map<std::string, Control, std::less<>> controls;
};

} // namespace web
