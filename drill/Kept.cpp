// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

// The kept board's format: what Drill::Keep writes and Drill::Restore reads.
#include "Kept.h"

#include "Bits.h"
#include "Board.h"
#include "Drill.h"
#include "Random.h"
#include "Utf8.h"

#include <array>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

namespace drill {

// A kept board as read, before the drill decides whether it could have
// made it; every text is of the kept board's own.
struct KeptBoard
{
    std::string_view level;
    std::array<std::string_view, Rows.size()> exercises;
    std::array<std::string_view, Rows.size()> marks;
    // Empty before the first check; in the earlier forms, the layout's text
    // until then.
    std::string_view exerciseBits;
    std::array<std::string_view, Rows.size()> answers;
    std::array<std::string_view, Memos.size()> memos;
    // The answer's bit string as kept, or the row whose box it was made of;
    // neither where it was left out.
    std::optional<std::string_view> answerBits;
    const Row *answerBitsOf = nullptr;
    // Only in the earlier forms, which kept it beside the level.
    std::optional<std::int32_t> digitCount;
    bool earlierForm = false;
};

namespace {

constexpr std::string_view MarkRight = "1";
constexpr std::string_view MarkNotYet = "0";

bool IsDigitsOf(std::string_view text, int base)
{
    const std::string_view digits = Digits.substr(0, static_cast<std::size_t>(base));
    return text.find_first_not_of(digits) == std::string_view::npos;
}

bool IsBitString(std::string_view text)
{
    return !text.empty() && IsDigitsOf(text, 2) && (text == "0" || text.front() == '1');
}

std::size_t IndexOf(const Row &row)
{
    return static_cast<std::size_t>(&row - Rows.data());
}

std::string Numbered(std::string_view part, std::size_t index)
{
    return std::string(part).append(" ").append(std::to_string(index + 1));
}

// The rows as the earlier forms named their controls, top to bottom. These
// names belong to those forms and stay as they were, whatever the layout
// calls its controls now.
struct EarlierRow
{
    std::string_view exercise;
    std::string_view answer;
    std::string_view button;
};
constexpr std::array<EarlierRow, 9> EarlierRows{{
    {"Label5", "Edit1", "Button1"},
    {"Label6", "Edit2", "Button2"},
    {"Label7", "Edit3", "Button3"},
    {"Label8", "Edit4", "Button4"},
    {"Label11", "Edit7", "Button6"},
    {"Label12", "Edit8", "Button5"},
    {"Label13", "Edit5", "Button7"},
    {"Label14", "Edit6", "Button8"},
    {"Label18", {}, {}},
}};
constexpr std::string_view EarlierExerciseBits = "Label19";
constexpr std::string_view EarlierAnswerBits = "Label20";
constexpr std::string_view EarlierLevel = "Label21";
constexpr std::array<std::string_view, 4> EarlierMemos{"Memo1", "Memo2", "Memo3", "Memo4"};
// A board kept in an earlier form fits these rows only while they are the
// rows the drill deals; with another set of rows it is dealt anew.
constexpr bool EarlierRowsAreTodays = [] {
    if (EarlierRows.size() != Rows.size() || EarlierMemos.size() != Memos.size())
        return false;
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        if (EarlierRows[i].answer.empty() != Rows[i].answer.empty())
            return false;
    }
    return true;
}();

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

    // A part of this name; its text must be UTF-8.
    bool Part(std::string_view name, std::string_view &text)
    {
        const std::optional<std::string_view> head = Head(name);
        const std::optional<std::string_view> read = head ? Text(*head) : std::nullopt;
        if (!read || !IsUtf8(*read))
            return false;
        text = *read;
        return true;
    }

    // The last part, which may be left out, or name the row it was made of.
    bool AnswerBits(std::string_view name, KeptBoard &board, const Row *(*rowOf)(std::string_view))
    {
        if (AtEnd())
            return true;
        const std::optional<std::string_view> head = Head(name);
        if (head && head->starts_with('=')) {
            board.answerBitsOf = rowOf(head->substr(1));
            return board.answerBitsOf != nullptr;
        }
        const std::optional<std::string_view> read = head ? Text(*head) : std::nullopt;
        if (!read || !IsUtf8(*read))
            return false;
        board.answerBits = read;
        return true;
    }

    bool AtEnd() const
    {
        return rest.empty();
    }

private:
    std::string_view rest;
};

const Row *RowOfNumber(std::string_view number)
{
    const std::optional<std::int32_t> index = IsWrittenNumber(number) ? ParseLevel(number) : std::nullopt;
    if (!index || static_cast<std::size_t>(*index) > Rows.size() || Rows[*index - 1].answer.empty())
        return nullptr;
    return &Rows[*index - 1];
}

const Row *RowOfEarlierAnswer(std::string_view answer)
{
    for (std::size_t i = 0; i < EarlierRows.size() && i < Rows.size(); ++i) {
        if (!answer.empty() && EarlierRows[i].answer == answer)
            return &Rows[i];
    }
    return nullptr;
}

std::optional<KeptBoard> ReadToday(KeptReader &reader)
{
    KeptBoard board;
    bool read = reader.Part("level", board.level);
    for (std::size_t i = 0; read && i < Rows.size(); ++i)
        read = reader.Part(Numbered("exercise", i), board.exercises[i]);
    for (std::size_t i = 0; read && i < Rows.size(); ++i) {
        if (!Rows[i].answer.empty())
            read = reader.Part(Numbered("mark", i), board.marks[i]);
    }
    read = read && reader.Part("exercise-bits", board.exerciseBits);
    for (std::size_t i = 0; read && i < Rows.size(); ++i) {
        if (!Rows[i].answer.empty())
            read = reader.Part(Numbered("answer", i), board.answers[i]);
    }
    for (std::size_t i = 0; read && i < Memos.size(); ++i)
        read = reader.Part(Numbered("memo", i), board.memos[i]);
    read = read && reader.AnswerBits("answer-bits", board, RowOfNumber);
    if (!read || !reader.AtEnd())
        return std::nullopt;
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        if (!Rows[i].answer.empty())
            board.marks[i] = board.marks[i] == MarkRight ? MarkOk : board.marks[i] == MarkNotYet ? MarkNone : "";
    }
    return board;
}

// The first form: each row's exercise, the two bit strings and the level,
// then each row's answer and mark, then the scratch boxes, every text whole.
// The second: each row's exercise, the exercise's bit string, the level and
// each mark; then each answer and each scratch box, cut where a tab had no
// room; last the answer's bit string, or the box it was made of, or nothing.
std::optional<KeptBoard> ReadEarlier(KeptReader &reader, bool first)
{
    if (!EarlierRowsAreTodays)
        return std::nullopt;
    KeptBoard board;
    board.earlierForm = true;
    const std::optional<std::string_view> count = reader.Line();
    board.digitCount = count && IsWrittenNumber(*count) ? ParseLevel(*count) : std::nullopt;
    bool read = board.digitCount.has_value();
    for (std::size_t i = 0; read && i < Rows.size(); ++i)
        read = reader.Part(EarlierRows[i].exercise, board.exercises[i]);
    read = read && reader.Part(EarlierExerciseBits, board.exerciseBits);
    if (first) {
        std::string_view bits;
        read = read && reader.Part(EarlierAnswerBits, bits) && reader.Part(EarlierLevel, board.level);
        board.answerBits = bits;
        for (std::size_t i = 0; read && i < Rows.size(); ++i) {
            if (!Rows[i].answer.empty())
                read = reader.Part(EarlierRows[i].answer, board.answers[i]) &&
                       reader.Part(EarlierRows[i].button, board.marks[i]);
        }
    } else {
        read = read && reader.Part(EarlierLevel, board.level);
        for (std::size_t i = 0; read && i < Rows.size(); ++i) {
            if (!Rows[i].answer.empty())
                read = reader.Part(EarlierRows[i].button, board.marks[i]);
        }
        for (std::size_t i = 0; read && i < Rows.size(); ++i) {
            if (!Rows[i].answer.empty())
                read = reader.Part(EarlierRows[i].answer, board.answers[i]);
        }
    }
    for (std::size_t i = 0; read && i < Memos.size(); ++i)
        read = reader.Part(EarlierMemos[i], board.memos[i]);
    if (!first)
        read = read && reader.AnswerBits(EarlierAnswerBits, board, RowOfEarlierAnswer);
    if (!read || !reader.AtEnd())
        return std::nullopt;
    return board;
}

// Reads any of the three forms; says nothing yet of whether the texts make
// a board.
std::optional<KeptBoard> ReadKept(std::string_view kept)
{
    KeptReader reader(kept);
    const std::optional<std::string_view> format = reader.Line();
    if (format == KeptBoardFormat)
        return ReadToday(reader);
    if (format == SecondKeptBoardFormat || format == FirstKeptBoardFormat)
        return ReadEarlier(reader, format == FirstKeptBoardFormat);
    return std::nullopt;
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

std::string KeptBoardOf(const Model &model, const Typed &typed, std::size_t budget)
{
    const auto frame = [](std::string_view name, std::size_t length) {
        return name.size() + std::to_string(length).size() + 3;
    };
    std::string kept(KeptBoardFormat);
    kept.append("\n");
    const auto append = [&](std::string_view name, std::string_view text) {
        kept.append(name).append(" ").append(std::to_string(text.size())).append("\n");
        kept.append(text).append("\n");
    };
    append("level", std::to_string(model.level));
    for (std::size_t i = 0; i < Rows.size(); ++i)
        append(Numbered("exercise", i), model.exercises[i]);
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        if (!Rows[i].answer.empty())
            append(Numbered("mark", i), model.right[i] ? MarkRight : MarkNotYet);
    }
    const LastCheck *last = model.lastCheck ? &*model.lastCheck : nullptr;
    append("exercise-bits", last ? std::string_view(last->exerciseBits) : std::string_view());

    // What the learner typed, each at least empty: the room of one leaves
    // that of the rest, and the answer's bit string comes last.
    std::vector<std::pair<std::string, std::string_view>> parts;
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        if (!Rows[i].answer.empty())
            parts.emplace_back(Numbered("answer", i), typed.answers[i]);
    }
    for (std::size_t i = 0; i < Memos.size(); ++i)
        parts.emplace_back(Numbered("memo", i), typed.memos[i]);
    // The answer's bit string as its row's box costs little, and is kept
    // wherever that box is kept whole.
    const std::string madeOf = last && last->row ? "answer-bits =" + std::to_string(IndexOf(*last->row) + 1) : "";
    const std::size_t madeOfCost = madeOf.empty() ? 0 : madeOf.size() + 1;
    std::size_t framesToCome = madeOfCost;
    for (const auto &[name, text] : parts)
        framesToCome += frame(name, 0);
    bool checkedAnswerWhole = false;
    for (const auto &[name, text] : parts) {
        framesToCome -= frame(name, 0);
        const std::size_t taken = kept.size() + frame(name, text.size()) + framesToCome;
        const std::string_view cut = CutAtCharacter(text, taken < budget ? budget - taken : 0);
        append(name, cut);
        if (last && last->row && name == Numbered("answer", IndexOf(*last->row)) && cut.size() == text.size() &&
            text == last->answer)
            checkedAnswerWhole = true;
    }
    if (last && last->answerBits) {
        // Named, the bit string is not written at all: it may be millions of bits.
        if (checkedAnswerWhole && kept.size() + madeOfCost <= budget)
            kept.append(madeOf).append("\n");
        else if (kept.size() + frame("answer-bits", last->answerBits->size()) + last->answerBits->size() <= budget)
            append("answer-bits", *last->answerBits);
    }
    return kept;
}

std::string Drill::Keep(std::size_t budget) const
{
    Typed typed;
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        if (!Rows[i].answer.empty())
            typed.answers[i] = board.ReadText(Rows[i].answer);
    }
    for (std::size_t i = 0; i < Memos.size(); ++i)
        typed.memos[i] = board.ReadText(Memos[i]);
    return KeptBoardOf(model, typed, budget);
}

bool Drill::Restore(std::string_view kept)
{
    const std::optional<KeptBoard> read = ReadKept(kept);
    if (!read || !CouldHaveMade(*read))
        return false;
    const KeptBoard &taken = *read;
    random.Seed();
    model = Model();
    model.level = *ParseLevel(taken.level);
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        model.exercises[i] = taken.exercises[i];
        model.right[i] = taken.marks[i] == MarkOk;
    }
    if (IsBitString(taken.exerciseBits)) {
        LastCheck last;
        last.exerciseBits = taken.exerciseBits;
        if (taken.answerBitsOf) {
            last.row = taken.answerBitsOf;
            last.answer = taken.answers[IndexOf(*last.row)];
            last.answerBits = ExpansionOf(last.row->answerBase)(last.answer);
        } else if (taken.answerBits) {
            last.answerBits = std::string(*taken.answerBits);
        }
        model.lastCheck = std::move(last);
    }
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        ShowExercise(i);
        if (!Rows[i].answer.empty()) {
            board.ReplaceText(Rows[i].answer, std::string(taken.answers[i]));
            ShowMark(i);
        }
    }
    ShowLastCheck();
    ShowLevel();
    for (std::size_t i = 0; i < Memos.size(); ++i)
        board.ReplaceText(Memos[i], std::string(taken.memos[i]));
    return true;
}

// What the drill writes, it writes only so: the level (and, in the earlier
// forms, its digit count), exercises of their lengths in their bases, marks,
// and the exercise's bit string once a check has made one. The boxes hold
// whatever the learner typed.
bool Drill::CouldHaveMade(const KeptBoard &kept) const
{
    const std::optional<std::int32_t> level = IsWrittenNumber(kept.level) ? ParseLevel(kept.level) : std::nullopt;
    if (!level || *level > MaxLevel || (kept.digitCount && *kept.digitCount != DigitsPerLevel * *level))
        return false;
    const std::size_t digits = static_cast<std::size_t>(DigitsPerLevel) * static_cast<std::size_t>(*level);
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        const std::string_view exercise = kept.exercises[i];
        if (exercise.size() != static_cast<std::size_t>(Rows[i].lengthFactor) * digits ||
            !IsDigitsOf(exercise, Rows[i].base))
            return false;
        if (!Rows[i].answer.empty() && kept.marks[i] != MarkNone && kept.marks[i] != MarkOk)
            return false;
    }
    // The earlier forms kept the label's own text until the first check.
    const bool noCheck = kept.earlierForm ? kept.exerciseBits == board.ReadText(ExerciseBitsLabel)
                                          : kept.exerciseBits.empty();
    if (noCheck)
        return kept.earlierForm || (!kept.answerBits && !kept.answerBitsOf);
    return IsBitString(kept.exerciseBits);
}

} // namespace drill
