// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

// The drill on the page: what the page's script calls, once the WebAssembly
// is compiled, to deal and at every click of a button.
#include "Drill.h"
#include "PageBoard.h"
#include "Random.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <optional>
#include <string>

namespace {

// The board is kept in the tab's own storage, under the site's folder, so
// that a reload, a tab the browser dropped and brought back, or a visit to
// the licences and back finds the learner where they were, whichever address
// of the page (the folder, its index.html, with a query or a hash) they came
// back to; a new tab starts anew. Storage may be missing or full (a file
// opened from disk, a private window): then nothing is kept.
EM_JS(void, page_name_the_board, (), {
    const path = location.pathname;
    Module['boardKey'] = 'number-systems board ' + path.slice(0, path.lastIndexOf('/') + 1);
});

EM_JS(void, page_keep, (const char *text, std::size_t length), {
    const key = Module['boardKey'];
    try {
        sessionStorage.setItem(key, new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
    } catch (error) {
        try {
            sessionStorage.removeItem(key);
        } catch (ignored) {
        }
    }
});

// The kept board's length in UTF-8, or -1 where none is kept; page_kept_text
// then copies it.
EM_JS(int, page_kept_length, (), {
    let kept = null;
    try {
        kept = sessionStorage.getItem(Module['boardKey']);
    } catch (error) {
    }
    if (kept === null)
        return -1;
    // A lone surrogate has no UTF-8 form: that is no board either.
    try {
        encodeURIComponent(kept);
    } catch (error) {
        return -1;
    }
    Module['kept'] = new TextEncoder().encode(kept);
    return Module['kept'].length;
});

EM_JS(void, page_kept_text, (char *out), {
    HEAPU8.set(Module['kept'], out);
    Module['kept'] = null;
});

std::optional<std::string> Kept()
{
    const int length = page_kept_length();
    if (length < 0)
        return std::nullopt;
    std::string text(static_cast<std::size_t>(length), '\0');
    page_kept_text(text.data());
    return text;
}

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

// After every change the learner makes in a box.
EMSCRIPTEN_KEEPALIVE void Keep()
{
    if (page) {
        const std::string kept = page->session.Keep();
        page_keep(kept.data(), kept.size());
    }
}

// Deals, unless the tab kept a board the drill takes back; what it does not
// take is dropped.
EMSCRIPTEN_KEEPALIVE void FormCreate()
{
    page.emplace();
    page_name_the_board();
    const std::optional<std::string> kept = Kept();
    if (!kept || !page->session.Restore(*kept))
        page->session.FormCreate();
    Keep();
}

// A button by its number among the page's controls (PageBoard.h).
EMSCRIPTEN_KEEPALIVE void Click(int control)
{
    if (page) {
        page->session.Click(page->board.Name(control));
        Keep();
    }
}

} // extern "C"
