// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "Facts.h"

#include "Drill.h"
#include "Shown.h"
#include "Spoken.h"

#include <cstdio>
#include <string_view>
#include <utility>

namespace drill {
namespace {

// Builds one JSON object describing the row table, the control names and the spoken texts, and
// returns it as a string ending in a newline. FactsJson chains calls on a single Json writer,
// whose methods append to the same text and return the writer itself. Commas come from one shared
// flag, so the nesting is not recorded: the caller must pair each Open with the matching Close and
// put a Key before each value inside an object.
class Json
{
public:
    std::string text;

    Json &Key(std::string_view key)
    {
        Separate();
        Quote(key);
        // The value after a key must follow the colon without a comma, so the flag is set again:
        // Key("base").Number(16) after an earlier member gives , "base": 16.
        text += ": ";
        fresh = true;
        return *this;
    }
    Json &String(std::string_view value)
    {
        Separate();
        Quote(value);
        return *this;
    }
    Json &Number(long long value)
    {
        Separate();
        text += std::to_string(value);
        return *this;
    }
    Json &Null()
    {
        Separate();
        text += "null";
        return *this;
    }
    // An absent control is null, so that a reader never mistakes it for a name.
    Json &Name(std::string_view value) { return value.empty() ? Null() : String(value); }
    Json &Open(char bracket)
    {
        Separate();
        text += bracket;
        fresh = true;
        return *this;
    }
    Json &Close(char bracket)
    {
        text += bracket;
        // The closed object or array is itself an element, so whatever follows it needs a comma,
        // even when nothing was written inside.
        fresh = false;
        return *this;
    }
    template<class Names>
    Json &Strings(const Names &names)
    {
        Open('[');
        for (const std::string_view name : names)
            String(name);
        return Close(']');
    }

private:
    void Separate()
    {
        if (!fresh)
            text += ", ";
        fresh = false;
    }
    void Quote(std::string_view value)
    {
        text += '"';
        for (const char c : value) {
            // A quote or backslash would end or distort the string; each gets a backslash before
            // it.
            if (c == '"' || c == '\\') {
                text += '\\';
                text += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[7];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                text += escaped;
            } else {
                text += c;
            }
        }
        text += '"';
    }

    // True where the next item needs no comma: at the start, after an opening bracket and after a
    // key.
    bool fresh = true;
};

} // namespace

std::string FactsJson()
{
    Json json;
    json.Open('{').Key("rows").Open('[');
    for (const Row &row : Rows) {
        json.Open('{')
            .Key("captionLabel").String(row.captionLabel)
            .Key("caption").String(row.caption)
            .Key("exercise").String(row.exercise)
            .Key("base").Number(row.base)
            .Key("lengthFactor").Number(row.lengthFactor)
            .Key("answer").Name(row.answer);
        // The base has a meaning only with an answer box, so it is null whenever the answer is.
        json.Key("answerBase");
        if (row.answer.empty())
            json.Null();
        else
            json.Number(row.answerBase);
        json.Key("button").Name(row.button).Close('}');
    }
    json.Close(']').Key("controls").Strings(Controls);
    json.Key("memos").Strings(Memos).Key("standInFonts").Strings(StandInFonts);
    for (const auto &[key, value] : {std::pair{"exerciseBitsLabel", ExerciseBitsLabel},
                                     {"answerBitsLabel", AnswerBitsLabel}, {"levelLabel", LevelLabel},
                                     {"nextButton", NextButton}, {"nextCaption", NextCaption}, {"markNone", MarkNone},
                                     {"markOk", MarkOk}, {"levelCaption", LevelCaption}, {"digits", Digits},
                                     {"announcement", Announcement}})
        json.Key(key).String(value);
    // What a screen reader is told, for the tests in Python to check their
    // own words against: of the first row marked "OK", and of level 2.
    for (const auto &[key, value] : {std::pair{"buttonHeard", ButtonName(Rows[0].caption, MarkOk)},
                                     {"boxHeard", AnswerBoxName(Rows[0].caption, MarkOk)},
                                     {"levelHeard", LevelName("2")}})
        json.Key(key).String(value);
    // The first pair sets the type of the whole list, so its cast makes the other sizes convert to
    // long long, as Number takes.
    for (const auto &[key, value] : {std::pair{"shownBytes", static_cast<long long>(ShownBytes)},
                                     {"layoutPixelSize", LayoutPixelSize}, {"levelPixelSize", LevelPixelSize}})
        json.Key(key).Number(value);
    json.Close('}');
    return json.text + "\n";
}

} // namespace drill
