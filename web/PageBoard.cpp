// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "PageBoard.h"

#include "Drill.h"
#include "Names.h"

using emscripten::val;

namespace web {

PageBoard::PageBoard(const val &document)
{
    const val elements = document["body"].call<val>("querySelectorAll", std::string("[data-control]"));
    const int count = elements["length"].as<int>();
    for (int i = 0; i < count; ++i) {
        Control control{elements[i], Kind::Label, {}, false, val::undefined(), {}};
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
    const auto named = [this](std::string_view name) -> Control & { return controls.find(name)->second; };
    for (const std::string_view result : {drill::ExerciseBitsLabel, drill::AnswerBitsLabel})
        named(result).toolTip = true;
    named(drill::LevelLabel).caption = drill::LevelCaption;
    for (const drill::Row &row : drill::Rows) {
        named(row.exercise).toolTip = true;
        if (row.answer.empty())
            continue;
        Control &mark = named(row.button);
        mark.answerBox = named(row.answer).element;
        mark.caption = row.caption;
    }
    // The names follow the texts from the start, as every later write keeps them.
    for (const std::string_view name : {drill::ExerciseBitsLabel, drill::AnswerBitsLabel, drill::LevelLabel})
        ReplaceText(name, named(name).text);
    for (const std::string_view button : drill::MarkButtons)
        ReplaceText(button, named(button).text);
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
    case Kind::Label: {
        const val shown(std::string(drill::ShownPart(text)));
        target.element.set("textContent", shown);
        if (target.toolTip)
            target.element.set("title", shown);
        if (!target.caption.empty())
            target.element.call<void>("setAttribute", std::string("aria-label"),
                                      drill::LevelName(drill::ShownPart(text)));
        target.text = std::move(text);
        break;
    }
    case Kind::Button:
        target.element.set("textContent", text);
        if (!target.caption.empty()) {
            target.element.call<void>("setAttribute", std::string("aria-label"),
                                      drill::ButtonName(target.caption, text));
            target.answerBox.call<void>("setAttribute", std::string("aria-label"),
                                        drill::AnswerBoxName(target.caption, text));
        }
        target.text = std::move(text);
        break;
    case Kind::Box:
    case Kind::Memo:
        target.element.set("value", text);
        break;
    }
}

} // namespace web
