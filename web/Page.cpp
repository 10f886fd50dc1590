// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

// The drill on the page: what the page's script calls, once the WebAssembly
// is compiled, to deal and at every click of a button.
#include "Drill.h"
#include "PageBoard.h"
#include "Random.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

// Whether the tab took the board: a tab has room for a few million
// characters a site, and says no past them.
EM_JS(bool, page_keep, (const char *text, std::size_t length), {
    try {
        sessionStorage.setItem(Module['boardKey'], new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
        return true;
    } catch (error) {
        return false;
    }
});

EM_JS(void, page_forget, (), {
    try {
        sessionStorage.removeItem(Module['boardKey']);
    } catch (error) {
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
    // Once the tab has said no: the budgets last taken and last refused,
    // from which the next change starts looking.
    std::size_t taken = 0;
    std::size_t refused = SIZE_MAX;
};

std::optional<Page> page;

// The board whole where it fits, else as much of it as fits: the drill
// decides what goes first. The budget is looked for between the last taken
// and the last refused, to within a sixty-fourth, so that typing on in a
// box past the tab's room costs a few tries, not one a character. A board
// that does not fit at all is dropped rather than leave an older one.
void KeepWhatFits(Page &page)
{
    const std::string whole = page.session.Keep();
    if (whole.size() < page.refused && page_keep(whole.data(), whole.size())) {
        page.taken = whole.size();
        return;
    }
    page.refused = std::min(page.refused, whole.size());
    std::size_t low = 0;
    bool kept = false;
    std::size_t budget = std::min(page.taken, page.refused - 1);
    for (;;) {
        const std::string part = page.session.Keep(budget);
        if (page_keep(part.data(), part.size())) {
            kept = true;
            low = page.taken = budget;
        } else {
            page.refused = budget;
            if (budget == 0)
                break;
        }
        if (page.refused - low <= std::max<std::size_t>(page.refused / 64, 1024))
            break;
        budget = low + (page.refused - low) / 2;
    }
    if (!kept)
        page_forget();
}

} // namespace

extern "C" {

// After every change the learner makes in a box, and after a click.
EMSCRIPTEN_KEEPALIVE void Keep()
{
    if (page)
        KeepWhatFits(*page);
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

// Once the board is shown, and whenever the room it has changes.
EMSCRIPTEN_KEEPALIVE void LayOut()
{
    if (page)
        page->board.LayOut();
}

// When the page comes back from the browser's back-forward cache: the board
// comes back as kept, whatever the browser did with its boxes meanwhile.
EMSCRIPTEN_KEEPALIVE void Reshow()
{
    if (!page)
        return;
    const std::optional<std::string> kept = Kept();
    if (kept)
        page->session.Restore(*kept);
    page->board.LayOut();
}

// A button by its number among the page's controls (PageBoard.h). The
// page's script keeps the board after it (app.js), once the result is shown.
EMSCRIPTEN_KEEPALIVE void Click(int control)
{
    if (page) {
        page->session.Click(page->board.Name(control));
        page->board.LayOut();
    }
}

} // extern "C"
