// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "Drill.h"
#include "Names.h"
#include "PageBoard.h"
#include "Random.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <string_view>

using emscripten::val;

namespace {

// The drill on the page, with the handlers the page's clicks and Enter keys
// run. After each, a screen reader hears its result wherever the focus is.
class Page
{
public:
    Page()
        : document(val::global("document"))
        , board(document)
        , random(drill::SeedSource::Device)
        , session(board, random)
        , announcement(document.call<val>("getElementById", std::string("Announcement")))
    {
    }

    void FormCreate() { session.FormCreate(); }
    void Button1Click() { CheckRow(&drill::Drill::Button1Click, "Button1"); }
    void Button2Click() { CheckRow(&drill::Drill::Button2Click, "Button2"); }
    void Button3Click() { CheckRow(&drill::Drill::Button3Click, "Button3"); }
    void Button4Click() { CheckRow(&drill::Drill::Button4Click, "Button4"); }
    void Button5Click() { CheckRow(&drill::Drill::Button5Click, "Button5"); }
    void Button6Click() { CheckRow(&drill::Drill::Button6Click, "Button6"); }
    void Button7Click() { CheckRow(&drill::Drill::Button7Click, "Button7"); }
    void Button8Click() { CheckRow(&drill::Drill::Button8Click, "Button8"); }

    void Button9Click()
    {
        const std::string level = board.ReadText(drill::LevelLabel);
        session.Button9Click();
        const std::string next = board.ReadText(drill::LevelLabel);
        if (next != level)
            Announce(drill::LevelName(next));
    }

private:
    void CheckRow(void (drill::Drill::*click)(), std::string_view button)
    {
        (session.*click)();
        for (const drill::Row &row : drill::Rows) {
            if (row.button == button)
                Announce(drill::ButtonName(row.caption, board.ReadText(button)));
        }
    }

    // A live region speaks a change of its text; the same result twice is
    // told apart by a trailing no-break space, which no one hears.
    void Announce(std::string text)
    {
        if (alternate)
            text += "\u00a0";
        alternate = !alternate;
        announcement.set("textContent", text);
    }

    val document;
    web::PageBoard board;
    drill::EngineRandom random;
    drill::Drill session;
    val announcement;
    bool alternate = false;
};

} // namespace

EMSCRIPTEN_BINDINGS(number_systems)
{
    emscripten::class_<Page>("Page")
        .constructor<>()
        .function("FormCreate", &Page::FormCreate)
        .function("Button1Click", &Page::Button1Click)
        .function("Button2Click", &Page::Button2Click)
        .function("Button3Click", &Page::Button3Click)
        .function("Button4Click", &Page::Button4Click)
        .function("Button5Click", &Page::Button5Click)
        .function("Button6Click", &Page::Button6Click)
        .function("Button7Click", &Page::Button7Click)
        .function("Button8Click", &Page::Button8Click)
        .function("Button9Click", &Page::Button9Click);
}
