// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "PageBoard.h"

#include "Drill.h"
#include "Shown.h"
#include "Spoken.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdlib>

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

// The length of a text that page_take_text then copies: the element's
// property `where` names, as page_write's.
EM_JS(std::size_t, page_text_length, (int control, const char *where), {
    const element = Module['controls'][control];
    Module['taken'] = (Module['encoder'] = Module['encoder'] || new TextEncoder()).encode(element[UTF8ToString(where)]);
    return Module['taken'].length;
});

EM_JS(void, page_take_text, (char *out), {
    HEAPU8.set(Module['taken'], out);
    Module['taken'] = null;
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
        Control control{number++, find(name), {}};
        if (control.kind == Kind::Label || control.kind == Kind::Button) {
            control.text.resize(page_text_length(control.number, TextContent));
            page_take_text(control.text.data());
        }
        controls.emplace(name, std::move(control));
    }
    find(drill::Announcement);
    announcement = number;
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
    if (target.kind == Kind::Label || target.kind == Kind::Button)
        return target.text;
    std::string text(page_text_length(target.number, Value), '\0');
    page_take_text(text.data());
    return text;
}

void PageBoard::ReplaceText(std::string_view control, std::string text)
{
    Control *target = Find(control);
    if (!target)
        return;
    switch (target->kind) {
    case Kind::Label:
        Write(target->number, TextContent, drill::ShownPart(text));
        target->text = std::move(text);
        break;
    case Kind::Button:
        Write(target->number, TextContent, text);
        target->text = std::move(text);
        break;
    case Kind::Box:
    case Kind::Memo:
        Write(target->number, Value, text);
        break;
    }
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

} // namespace web
