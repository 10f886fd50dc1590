// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "PageBoard.h"

#include "Drill.h"
#include "Spoken.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

namespace {

// What the board asks of the page. A text crosses as its UTF-8 bytes and
// their count, as an answer may hold any character, NUL too.

// Finds the element with this id and numbers it next: its place among the
// tags (names separated by blanks) the board knows, or -1, said on the
// console, where the page has none.
EM_JS(int, page_find, (const char *id, std::size_t length, const char *tags), {
    const name = UTF8ToString(id, length);
    const element = document.getElementById(name);
    const kind = element ? UTF8ToString(tags).split(' ').indexOf(element.tagName) : -1;
    if (kind >= 0)
        (Module['controls'] = Module['controls'] || []).push(element);
    else
        console.error('the page has no control named ' + name);
    return kind;
});

// The length in UTF-16 units of a text that page_take_text then writes:
// the element's property `where` names, as page_write's.
EM_JS(std::size_t, page_text_units, (int control, const char *where), {
    Module['taken'] = Module['controls'][control][UTF8ToString(where)];
    return Module['taken'].length;
});

// Writes that text in UTF-8 straight into the room given, as a pasted
// answer is a million characters and more; gives its length, or SIZE_MAX
// where it needs more room.
EM_JS(std::size_t, page_take_text, (char *out, std::size_t room), {
    const text = Module['taken'];
    const done = (Module['encoder'] = Module['encoder'] || new TextEncoder()).encodeInto(
        text, HEAPU8.subarray(out, out + room));
    if (done.read < text.length)
        return -1;
    Module['taken'] = null;
    return done.written;
});

// Writes a text where `where` says: the element's property "textContent" or
// "value", or else the attribute of that name.
EM_JS(void, page_write, (int control, const char *where, const char *text, std::size_t length), {
    const element = Module['controls'][control];
    const value = (Module['decoder'] = Module['decoder'] || new TextDecoder()).decode(HEAPU8.subarray(text, text + length));
    const name = UTF8ToString(where);
    if (name === 'textContent' || name === 'value')
        element[name] = value;
    else
        element.setAttribute(name, value);
});

// Writes what screen readers are told into the live region, in a task of
// its own after the browser's next frame, by which the board's changes have
// gone out to them. Orca 43 lets a live region's change go when it finds
// fifty and more events behind it, as the changes of a new level are, and
// takes it when it comes after them.
EM_JS(void, page_announce, (int control, const char *text, std::size_t length), {
    const element = Module['controls'][control];
    const value = (Module['decoder'] = Module['decoder'] || new TextDecoder()).decode(HEAPU8.subarray(text, text + length));
    requestAnimationFrame(() => setTimeout(() => { element.textContent = value; }));
});

// The place the layout gives the control, which the page has on it as
// "x y width height".
EM_JS(void, page_design, (int control, int *place), {
    const parts = (Module['controls'][control].dataset.place || "").split(' ').map(Number);
    for (let i = 0; i < 4; ++i)
        HEAP32[(place >> 2) + i] = parts[i] || 0;
});

// The board's width while the page has the window's layout, else -1.
EM_JS(int, page_desktop_width, (), {
    const board = Module['controls'][0].parentElement;
    return !board.hidden && matchMedia(board.dataset.desktop).matches ? board.clientWidth : -1;
});

// Each label's text on one line, in whole pixels rounded up.
EM_JS(void, page_one_line_widths, (const int *labels, int count, int *widths), {
    const elements = Array.from(HEAP32.subarray(labels >> 2, (labels >> 2) + count), n => Module['controls'][n]);
    for (const element of elements) {
        element.classList.remove('wrapped');
        if (element.hasAttribute('style')) {
            element.style.width = element.style.height = "";
            if (!element.getAttribute('style'))
                element.removeAttribute('style');
        }
    }
    elements.forEach((element, i) => { HEAP32[(widths >> 2) + i] = Math.ceil(element.getBoundingClientRect().width); });
});

// Each label's text wrapped to its width, as high as it then is.
EM_JS(void, page_wrapped_heights, (const int *labels, const int *widths, int count, int *heights), {
    const elements = Array.from(HEAP32.subarray(labels >> 2, (labels >> 2) + count), n => Module['controls'][n]);
    elements.forEach((element, i) => {
        element.classList.add('wrapped');
        element.style.width = HEAP32[(widths >> 2) + i] + 'px';
        element.style.height = 'auto';
    });
    elements.forEach((element, i) => {
        HEAP32[(heights >> 2) + i] = Math.ceil(element.getBoundingClientRect().height);
    });
});

// Each control as [number, x, y, width, height, wrapped]: a label gets its
// size too, the others keep the stylesheet's. A control at its place in the
// layout keeps the stylesheet's too, and so does the board while the
// layout's height holds it.
EM_JS(void, page_place, (const int *places, int count, int height), {
    const board = Module['controls'][0].parentElement;
    for (let i = 0; i < count; ++i) {
        const [number, x, y, width, tall, wrapped] = HEAP32.subarray((places >> 2) + 6 * i, (places >> 2) + 6 * i + 6);
        const element = Module['controls'][number];
        const [left, top] = element.dataset.place.split(' ').map(Number);
        const moved = x !== left || y !== top;
        const label = element.tagName === 'DIV';
        if (label)
            element.classList.toggle('wrapped', wrapped !== 0);
        if (!moved && !(label && wrapped) && !element.hasAttribute('style'))
            continue;
        element.style.left = moved ? x + 'px' : "";
        element.style.top = moved ? y + 'px' : "";
        if (label) {
            element.style.width = wrapped ? width + 'px' : "";
            element.style.height = wrapped ? tall + 'px' : "";
        }
        if (!element.getAttribute('style'))
            element.removeAttribute('style');
    }
    const grown = height > Number(board.dataset.height);
    if (grown)
        board.style.height = height + 'px';
    else if (board.hasAttribute('style'))
        board.removeAttribute('style');
});

// Back to the stylesheet's places.
EM_JS(void, page_unplace, (), {
    const board = Module['controls'][0].parentElement;
    for (const element of board.querySelectorAll('[data-control]')) {
        element.classList.remove('wrapped');
        element.removeAttribute('style');
    }
    board.removeAttribute('style');
});

// Marks the character at `at` in both labels, where it is; none where `at`
// is -1. Where the browser cannot mark text without changing it, nothing is.
EM_JS(void, page_mark, (int first, int second, int at), {
    if (typeof CSS === 'undefined' || !CSS.highlights || typeof Highlight !== 'function')
        return;
    const ranges = [];
    for (const element of [Module['controls'][first], Module['controls'][second]]) {
        const text = element.firstChild;
        if (at < 0 || !text || text.nodeType !== Node.TEXT_NODE || at >= text.length)
            continue;
        const range = new Range();
        const code = text.data.codePointAt(at);
        range.setStart(text, at);
        range.setEnd(text, at + (code > 0xffff ? 2 : 1));
        ranges.push(range);
    }
    if (ranges.length)
        CSS.highlights.set('first-difference', new Highlight(...ranges));
    else
        CSS.highlights.delete('first-difference');
});

constexpr const char *TextContent = "textContent";
constexpr const char *Value = "value";
constexpr const char *AriaLabel = "aria-label";
constexpr const char *Title = "title";

void Write(int control, const char *where, std::string_view text)
{
    page_write(control, where, text.data(), text.size());
}

} // namespace

namespace web {

PageBoard::PageBoard()
{
    // A page made out of step with the drill would leave it writing to
    // nothing; better to stop at once, and say what is missing.
    const auto find = [](std::string_view name) {
        const int kind = page_find(name.data(), name.size(), KindTags);
        if (kind < 0)
            std::abort();
        return static_cast<Kind>(kind);
    };
    int number = 0;
    for (const std::string_view name : drill::Controls) {
        Control control{number++, find(name)};
        int place[4];
        page_design(control.number, place);
        design[static_cast<std::size_t>(control.number)] = drill::Place{place[0], place[1], place[2], place[3]};
        controls.emplace(name, std::move(control));
    }
    find(drill::Announcement);
    announcement = number;
}

const PageBoard::Control &PageBoard::At(std::string_view control) const
{
    return controls.find(control)->second;
}

PageBoard::Control *PageBoard::Find(std::string_view control)
{
    const auto found = controls.find(control);
    return found == controls.end() ? nullptr : &found->second;
}

std::string_view PageBoard::Name(int number) const
{
    return number >= 0 && static_cast<std::size_t>(number) < drill::Controls.size() ? drill::Controls[number]
                                                                                     : std::string_view();
}

std::string PageBoard::ReadText(std::string_view control) const
{
    const auto found = controls.find(control);
    if (found == controls.end())
        return {};
    const Control &target = found->second;
    const bool typed = target.kind == Kind::Box || target.kind == Kind::Memo;
    // Room for a byte a unit first, as answers are mostly digits; a unit
    // takes three bytes at most.
    const std::size_t units = page_text_units(target.number, typed ? Value : TextContent);
    std::string text(units, '\0');
    std::size_t length = page_take_text(text.data(), text.size());
    if (length == SIZE_MAX) {
        text.assign(3 * units, '\0');
        length = page_take_text(text.data(), text.size());
    }
    text.resize(length);
    return text;
}

void PageBoard::ReplaceText(std::string_view control, std::string text)
{
    Control *target = Find(control);
    if (!target)
        return;
    const bool typed = target->kind == Kind::Box || target->kind == Kind::Memo;
    Write(target->number, typed ? Value : TextContent, text);
}

void PageBoard::SetAccessibleName(std::string_view control, std::string name)
{
    if (const Control *target = Find(control))
        Write(target->number, AriaLabel, name);
}

// Every box is described by its exercise's own element (aria-describedby),
// whose text is the description, so a screen reader hears it as it changes.
void PageBoard::SetDescription(std::string_view, std::string)
{
}

void PageBoard::SetToolTip(std::string_view control, std::string toolTip)
{
    if (const Control *target = Find(control))
        Write(target->number, Title, toolTip);
}

// A live region speaks a change of its text; the same result twice is told
// apart by a trailing no-break space, which no one hears.
void PageBoard::Announce(std::string text)
{
    if (alternate)
        text += "\u00a0";
    alternate = !alternate;
    page_announce(announcement, text.data(), text.size());
}

namespace {

// A control's number is its place in drill::Controls (PageBoard.h).
int Number(std::string_view control)
{
    return static_cast<int>(std::find(drill::Controls.begin(), drill::Controls.end(), control) - drill::Controls.begin());
}

class PageMeasure final : public drill::TextMeasure
{
public:
    std::vector<int> OneLineWidths(std::span<const std::string_view> labels) override
    {
        std::vector<int> numbers, widths(labels.size());
        for (const std::string_view label : labels)
            numbers.push_back(Number(label));
        page_one_line_widths(numbers.data(), static_cast<int>(numbers.size()), widths.data());
        return widths;
    }

    std::vector<int> WrappedHeights(std::span<const drill::Wrap> labels) override
    {
        std::vector<int> numbers, widths, heights(labels.size());
        for (const drill::Wrap &wrap : labels) {
            numbers.push_back(Number(wrap.label));
            widths.push_back(wrap.width);
        }
        if (!labels.empty())
            page_wrapped_heights(numbers.data(), widths.data(), static_cast<int>(numbers.size()), heights.data());
        return heights;
    }
};

} // namespace

// What comes before the difference is bits, one UTF-16 unit a byte.
void PageBoard::MarkFirstDifference(std::optional<std::size_t> at)
{
    page_mark(At(drill::ExerciseBitsLabel).number, At(drill::AnswerBitsLabel).number,
              at ? static_cast<int>(*at) : -1);
}

void PageBoard::LayOut()
{
    const int width = page_desktop_width();
    if (width < 0) {
        if (placed)
            page_unplace();
        placed = false;
        return;
    }
    PageMeasure measure;
    const drill::BoardLayout laid = drill::LayOut(design, width, measure);
    // A control's number is its place in drill::Controls, as the layout's order is.
    std::vector<int> places;
    for (std::size_t i = 0; i < laid.controls.size(); ++i) {
        const drill::Place &place = laid.controls[i].place;
        places.insert(places.end(), {static_cast<int>(i), place.x, place.y, place.width, place.height,
                                     laid.controls[i].wrapped ? 1 : 0});
    }
    page_place(places.data(), static_cast<int>(laid.controls.size()), laid.height);
    placed = true;
}

} // namespace web
