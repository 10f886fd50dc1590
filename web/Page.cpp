// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "Drill.h"
#include "PageBoard.h"
#include "Random.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

using emscripten::val;

namespace {

// The drill on the page: the page's start and every button's click run here.
class Page
{
public:
    Page()
        : board(val::global("document"))
        , random(drill::SeedSource::Device)
        , session(board, random)
    {
    }

    void FormCreate() { session.FormCreate(); }
    void Click(const std::string &button) { session.Click(button); }

private:
    web::PageBoard board;
    drill::EngineRandom random;
    drill::Drill session;
};

} // namespace

EMSCRIPTEN_BINDINGS(number_systems)
{
    emscripten::class_<Page>("Page")
        .constructor<>()
        .function("FormCreate", &Page::FormCreate)
        .function("Click", &Page::Click);
}
