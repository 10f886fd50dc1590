// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "PageBoard.h"

#include "Drill.h"
#include "Names.h"

#include <cstdio>
#include <cstdlib>

using emscripten::val;

namespace web {

PageBoard::PageBoard(const val &document)
    : announcement(document.call<val>("getElementById", std::string("Announcement")))
{
    const val elements = document["body"].call<val>("querySelectorAll", std::string("[data-control]"));
    const int count = elements["length"].as<int>();
    for (int i = 0; i < count; ++i) {
        Control control{elements[i], Kind::Label, {}};
        const std::string tag = control.element["tagName"].as<std::string>();
        if (tag == "BUTTON")
            control.kind = Kind::Button;
        else if (tag == "INPUT")
            control.kind = Kind::Box;
        else if (tag == "TEXTAREA")
            control.kind = Kind::Memo;
        if (control.kind == Kind::Label || control.kind == Kind::Button)
            control.text = control.element["textContent"].as<std::string>();
        controls.emplace(control.element["id"].as<std::string>(), std::move(control));
    }
    // A page made out of step with the drill would leave it writing to
    // nothing; better to stop at once, and say what is missing.
    for (const std::string_view name : drill::Controls) {
        if (!controls.contains(name)) {
            std::fprintf(stderr, "the page has no control named %.*s\n", static_cast<int>(name.size()), name.data());
            std::abort();
        }
    }
}

std::string PageBoard::ReadText(std::string_view control) const
{
    const auto found = controls.find(control);
    if (found == controls.end())
        return {};
    const Control &target = found->second;
    if (target.kind == Kind::Label || target.kind == Kind::Button)
        return target.text;
    return target.element["value"].as<std::string>();
}

void PageBoard::ReplaceText(std::string_view control, std::string text)
{
    const auto found = controls.find(control);
    if (found == controls.end())
        return;
    Control &target = found->second;
    switch (target.kind) {
    case Kind::Label:
        target.element.set("textContent", std::string(drill::ShownPart(text)));
        target.text = std::move(text);
        break;
    case Kind::Button:
        target.element.set("textContent", text);
        target.text = std::move(text);
        break;
    case Kind::Box:
    case Kind::Memo:
        target.element.set("value", text);
        break;
    }
}

void PageBoard::SetAttribute(std::string_view control, const char *attribute, std::string value)
{
    const auto found = controls.find(control);
    if (found != controls.end())
        found->second.element.call<void>("setAttribute", std::string(attribute), std::move(value));
}

void PageBoard::SetAccessibleName(std::string_view control, std::string name)
{
    SetAttribute(control, "aria-label", std::move(name));
}

// Every box is described by its exercise's own element (aria-describedby),
// whose text is the description, so a screen reader hears it as it changes.
void PageBoard::SetDescription(std::string_view, std::string)
{
}

void PageBoard::SetToolTip(std::string_view control, std::string toolTip)
{
    SetAttribute(control, "title", std::move(toolTip));
}

// A live region speaks a change of its text; the same result twice is told
// apart by a trailing no-break space, which no one hears.
void PageBoard::Announce(std::string text)
{
    if (alternate)
        text += "\u00a0";
    alternate = !alternate;
    announcement.set("textContent", std::move(text));
}

} // namespace web
