// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

// The drill on the page: what the page's script calls, once the WebAssembly
// is compiled, to deal and at every click of a button.
#include "Drill.h"
#include "PageBoard.h"
#include "Random.h"

#include <emscripten/emscripten.h>

#include <optional>

namespace {

struct Page
{
    Page()
        : random(drill::SeedSource::Device)
        , session(board, random)
    {
    }

    web::PageBoard board;
    drill::EngineRandom random;
    drill::Drill session;
};

std::optional<Page> page;

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void FormCreate()
{
    page.emplace();
    page->session.FormCreate();
}

// The button's number is its place in Module.controls, as the page found them.
EMSCRIPTEN_KEEPALIVE void Click(int control)
{
    if (page)
        page->session.Click(page->board.Name(control));
}

} // extern "C"
