// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

// The kept board's format: what Drill::Keep writes and Drill::Restore reads.
#include "Kept.h"

#include "Bits.h"
#include "Board.h"
#include "Drill.h"
#include "Random.h"
#include "Utf8.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace drill {

// A kept board as read, before the drill decides whether it could have
// made it: the digit count and each of KeptControls' texts, where kept.
struct KeptBoard
{
    std::int32_t digitCount = 0;
    std::array<std::optional<std::string_view>, KeptControls.size()> texts;
    // The row whose answer the answer's bit string was kept as.
    const Row *answerBitsOf = nullptr;

    std::optional<std::string_view> &Of(std::string_view control)
    {
        return texts[Place(control)];
    }
    std::optional<std::string_view> Of(std::string_view control) const
    {
        return texts[Place(control)];
    }
    std::string_view TextOf(std::string_view control) const
    {
        return Of(control).value_or(std::string_view());
    }

private:
    static std::size_t Place(std::string_view control)
    {
        return static_cast<std::size_t>(std::find(KeptControls.begin(), KeptControls.end(), control) -
                                        KeptControls.begin());
    }
};

namespace {

static_assert(EachOnce(KeptControls), "a kept board holds each text once");

bool IsDigitsOf(std::string_view text, int base)
{
    const std::string_view digits = Digits.substr(0, static_cast<std::size_t>(base));
    return text.find_first_not_of(digits) == std::string_view::npos;
}

bool IsBitString(std::string_view text)
{
    return !text.empty() && IsDigitsOf(text, 2) && (text == "0" || text.front() == '1');
}

// The order in which this drill kept a board before: each row's exercise,
// the two bit strings and the level, then each row's answer and mark, then
// the scratch boxes.
constexpr std::array<std::string_view, KeptControls.size()> FormerKeptControls = [] {
    std::array<std::string_view, KeptControls.size()> names{};
    std::size_t next = 0;
    for (const Row &row : Rows)
        names[next++] = row.exercise;
    for (const std::string_view name : {ExerciseBitsLabel, AnswerBitsLabel, LevelLabel})
        names[next++] = name;
    for (const Row &row : Rows) {
        for (const std::string_view name : {row.answer, row.button}) {
            if (!name.empty())
                names[next++] = name;
        }
    }
    for (const std::string_view memo : Memos)
        names[next++] = memo;
    return names;
}();
static_assert(KeptControls.back() == AnswerBitsLabel, "only the last text of a kept board may be left out");

// Reads a kept board's parts in turn; every read fails once one has.
class KeptReader
{
public:
    explicit KeptReader(std::string_view text)
        : rest(text)
    {
    }

    std::optional<std::string_view> Line()
    {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        return line;
    }

    // "NAME WHAT" and a newline: gives WHAT.
    std::optional<std::string_view> Head(std::string_view name)
    {
        const std::optional<std::string_view> head = Line();
        if (!head || !head->starts_with(name) || head->size() <= name.size() + 1 || (*head)[name.size()] != ' ')
            return std::nullopt;
        return head->substr(name.size() + 1);
    }

    // As many bytes of text as `count` says, and a newline.
    std::optional<std::string_view> Text(std::string_view count)
    {
        if (!IsWrittenNumber(count))
            return std::nullopt;
        std::size_t length = 0;
        const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), length);
        if (error != std::errc() || end != count.data() + count.size() || length >= rest.size() ||
            rest[length] != '\n')
            return std::nullopt;
        const std::string_view text = rest.substr(0, length);
        rest.remove_prefix(length + 1);
        return text;
    }

    bool AtEnd() const
    {
        return rest.empty();
    }

private:
    std::string_view rest;
};

// Reads either form; says nothing yet of whether the texts make a board.
std::optional<KeptBoard> ReadKept(std::string_view kept)
{
    KeptReader reader(kept);
    const std::optional<std::string_view> format = reader.Line();
    const bool former = format == FormerKeptBoardFormat;
    if (!former && format != KeptBoardFormat)
        return std::nullopt;
    const std::optional<std::string_view> count = reader.Line();
    const std::optional<std::int32_t> digits = count && IsWrittenNumber(*count) ? ParseLevel(*count) : std::nullopt;
    if (!digits)
        return std::nullopt;
    KeptBoard board;
    board.digitCount = *digits;
    for (const std::string_view control : former ? FormerKeptControls : KeptControls) {
        if (!former && control == AnswerBitsLabel && reader.AtEnd())
            break;
        const std::optional<std::string_view> head = reader.Head(control);
        if (!head)
            return std::nullopt;
        if (!former && control == AnswerBitsLabel && head->starts_with('=')) {
            board.answerBitsOf = RowOfAnswer(head->substr(1));
            if (!board.answerBitsOf)
                return std::nullopt;
            continue;
        }
        const std::optional<std::string_view> text = reader.Text(*head);
        if (!text || !IsUtf8(*text))
            return std::nullopt;
        board.Of(control) = text;
    }
    if (!reader.AtEnd())
        return std::nullopt;
    return board;
}

} // namespace

bool IsWrittenNumber(std::string_view text)
{
    return !text.empty() && IsDigitsOf(text, 10) && (text.size() == 1 || text.front() != '0');
}

std::optional<std::int32_t> ParseLevel(std::string_view text)
{
    std::int32_t level = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
    if (error != std::errc() || end != text.data() + text.size() || level < 1)
        return std::nullopt;
    return level;
}

std::string Drill::Keep(std::size_t budget) const
{
    std::string kept(KeptBoardFormat);
    kept.append("\n").append(std::to_string(digitCount)).append("\n");
    const auto append = [&](std::string_view control, std::string_view text) {
        kept.append(control).append(" ").append(std::to_string(text.size())).append("\n");
        kept.append(text).append("\n");
    };
    // What a text costs besides itself: its name, its length and two newlines.
    const auto frame = [](std::string_view control, std::size_t length) {
        return control.size() + std::to_string(length).size() + 3;
    };
    const auto isTyped = [](std::string_view control) {
        return RowOfAnswer(control) || std::find(Memos.begin(), Memos.end(), control) != Memos.end();
    };
    // Every typed text is kept, if only empty, and the answer's bit string
    // as its box where it can be: the room of one leaves that of the rest.
    const std::size_t madeOfCost = checked ? AnswerBitsLabel.size() + checked->answer.size() + 3 : 0;
    std::size_t framesToCome = madeOfCost;
    for (const std::string_view control : KeptControls)
        framesToCome += isTyped(control) ? frame(control, 0) : 0;
    const auto room = [&](std::string_view control, std::size_t length) {
        const std::size_t taken = kept.size() + frame(control, length) + framesToCome;
        return taken < budget ? budget - taken : 0;
    };
    bool checkedAnswerWhole = false;
    for (const std::string_view control : KeptControls) {
        if (control == AnswerBitsLabel) {
            framesToCome -= madeOfCost;
            // Named, the bit string is not read at all: it may be millions of bits.
            if (checkedAnswerWhole && kept.size() + madeOfCost <= budget) {
                kept.append(control).append(" =").append(checked->answer).append("\n");
            } else if (const std::string text = board.ReadText(control); room(control, text.size()) >= text.size()) {
                append(control, text);
            }
            continue;
        }
        const std::string text = board.ReadText(control);
        const Row *answerOf = RowOfAnswer(control);
        if (isTyped(control)) {
            framesToCome -= frame(control, 0);
            const std::string_view cut = CutAtCharacter(text, room(control, text.size()));
            append(control, cut);
            if (checked && answerOf == checked && cut.size() == text.size() && text == checkedAnswer)
                checkedAnswerWhole = true;
        } else {
            append(control, text);
        }
    }
    return kept;
}

bool Drill::Restore(std::string_view kept)
{
    std::optional<KeptBoard> read = ReadKept(kept);
    if (!read || !CouldHaveMade(*read))
        return false;
    const KeptBoard &taken = *read;
    random.Seed();
    digitCount = taken.digitCount;
    for (const Row &row : Rows) {
        ShowExercise(row, std::string(taken.TextOf(row.exercise)));
        if (!row.button.empty()) {
            board.ReplaceText(row.answer, std::string(taken.TextOf(row.answer)));
            board.ReplaceText(row.button, std::string(taken.TextOf(row.button)));
            ShowMark(row, taken.TextOf(row.button));
        }
    }
    ShowBits(ExerciseBitsLabel, std::string(taken.TextOf(ExerciseBitsLabel)));
    checked = taken.answerBitsOf;
    checkedAnswer = checked ? std::string(taken.TextOf(checked->answer)) : std::string();
    if (checked)
        ShowBits(AnswerBitsLabel, ExpansionOf(checked->answerBase)(checkedAnswer));
    else if (const std::optional<std::string_view> bits = taken.Of(AnswerBitsLabel))
        ShowBits(AnswerBitsLabel, std::string(*bits));
    else
        ShowBits(AnswerBitsLabel, board.ReadText(AnswerBitsLabel));
    ShowLevel(std::string(taken.TextOf(LevelLabel)));
    for (const std::string_view memo : Memos)
        board.ReplaceText(memo, std::string(taken.TextOf(memo)));
    return true;
}

// What the drill writes, it writes only so: the level and its digit count,
// exercises of their lengths in their bases, marks, and the exercise's bit
// string, or the label's text from the layout until the first check. The
// boxes hold whatever the learner typed.
bool Drill::CouldHaveMade(const KeptBoard &kept) const
{
    const std::string_view levelText = kept.TextOf(LevelLabel);
    const std::optional<std::int32_t> level = IsWrittenNumber(levelText) ? ParseLevel(levelText) : std::nullopt;
    if (!level || *level > MaxLevel || kept.digitCount != DigitsPerLevel * *level)
        return false;
    for (const Row &row : Rows) {
        const std::string_view exercise = kept.TextOf(row.exercise);
        if (exercise.size() != static_cast<std::size_t>(row.lengthFactor) * static_cast<std::size_t>(kept.digitCount) ||
            !IsDigitsOf(exercise, row.base))
            return false;
        if (!row.button.empty() && kept.TextOf(row.button) != MarkNone && kept.TextOf(row.button) != MarkOk)
            return false;
    }
    const std::string_view exerciseBits = kept.TextOf(ExerciseBitsLabel);
    return IsBitString(exerciseBits) || exerciseBits == board.ReadText(ExerciseBitsLabel);
}

} // namespace drill
