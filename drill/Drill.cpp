// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "Drill.h"

#include "Board.h"
#include "Random.h"
#include "Shown.h"
#include "Spoken.h"

#include <algorithm>
#include <charconv>
#include <optional>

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


// The rows dealt DigitCount digits come first, then those dealt three times
// as many.
constexpr std::size_t FirstBinaryRow = [] {
    std::size_t first = 0;
    while (first < Rows.size() && Rows[first].lengthFactor == 1)
        ++first;
    return first;
}();
static_assert(std::all_of(Rows.begin() + FirstBinaryRow, Rows.end(),
                          [](const Row &row) { return row.lengthFactor == 3; }),
              "rows of one length are dealt together");
constexpr std::size_t LargestGroup = std::max(FirstBinaryRow, Rows.size() - FirstBinaryRow);

constexpr bool Expands(int base)
{
    return base == 2 || base == 8 || base == 10 || base == 16;
}

constexpr bool EveryRowExpands()
{
    for (const Row &row : Rows) {
        if (!Expands(row.base) || (!row.answer.empty() && !Expands(row.answerBase)))
            return false;
    }
    return true;
}
static_assert(EveryRowExpands(), "every row's bases are 2, 8, 10 or 16");

template<std::size_t N>
constexpr bool EachOnce(const std::array<std::string_view, N> &names)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (names[i].empty() || names[i] == names[j])
                return false;
        }
    }
    return true;
}
static_assert(EachOnce(Controls), "no control serves twice");
static_assert(EachOnce(KeptControls), "a kept board holds each text once");

std::string Shown(std::string_view text)
{
    return std::string(ShownPart(text));
}

std::optional<std::int32_t> ParseLevel(std::string_view text)
{
    std::int32_t level = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
    if (error != std::errc() || end != text.data() + text.size() || level < 1)
        return std::nullopt;
    return level;
}

bool IsUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // Neither an overlong form nor a surrogate.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (text.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return false;
        }
        i += length;
    }
    return true;
}

bool IsDigitsOf(std::string_view text, int base)
{
    const std::string_view digits = Digits.substr(0, static_cast<std::size_t>(base));
    return text.find_first_not_of(digits) == std::string_view::npos;
}

// A number as the drill writes one: decimal digits with no sign and no
// leading zero, so that a kept board holds each number one way only.
bool IsWrittenNumber(std::string_view text)
{
    return !text.empty() && IsDigitsOf(text, 10) && (text.size() == 1 || text.front() != '0');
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

const Row *RowOfAnswer(std::string_view answer)
{
    const auto found = std::find_if(Rows.begin(), Rows.end(), [&](const Row &row) {
        return !answer.empty() && row.answer == answer;
    });
    return found == Rows.end() ? nullptr : &*found;
}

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

// The longest start of a text that fits `room` bytes and ends between two
// characters.
std::string_view CutToFit(std::string_view text, std::size_t room)
{
    if (text.size() <= room)
        return text;
    std::size_t end = room;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

Drill::Drill(Board &board, RandomSource &random)
    : board(board)
    , random(random)
{
}

const Row *RowOfButton(std::string_view button)
{
    const auto found = std::find_if(Rows.begin(), Rows.end(), [&](const Row &row) {
        return !button.empty() && row.button == button;
    });
    return found == Rows.end() ? nullptr : &*found;
}

void Drill::FormCreate()
{
    random.Seed();
    digitCount = 5;
    // The names and tooltips follow the texts the layout starts with, as
    // every later write keeps them.
    for (const std::string_view label : {ExerciseBitsLabel, AnswerBitsLabel})
        board.SetToolTip(label, Shown(board.ReadText(label)));
    board.SetAccessibleName(LevelLabel, LevelName(ShownPart(board.ReadText(LevelLabel))));
    for (const Row &row : Rows) {
        if (!row.button.empty())
            ShowMark(row, board.ReadText(row.button));
    }
    Deal();
}

void Drill::Deal()
{
    const std::span<const Row> rows(Rows);
    DealRows(rows.first(FirstBinaryRow), digitCount);
    DealRows(rows.subspan(FirstBinaryRow), std::int64_t{3} * digitCount);
}

// Draws pass by pass, one digit for each row in turn, so a run's sequence of
// draws is the same however the texts are stored; each label is then written
// once, instead of once a digit.
void Drill::DealRows(std::span<const Row> rows, std::int64_t passes)
{
    std::array<std::string, LargestGroup> texts;
    for (std::size_t i = 0; i < rows.size(); ++i)
        texts[i].reserve(passes > 0 ? static_cast<std::size_t>(passes) : 0);
    for (std::int64_t pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            texts[i].push_back(Digits[static_cast<std::size_t>(random.Draw(rows[i].base))]);
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        ShowExercise(rows[i], std::move(texts[i]));
}

// An exercise is its label's tooltip and describes its row's answer box.
void Drill::ShowExercise(const Row &row, std::string text)
{
    std::string shown = Shown(text);
    board.ReplaceText(row.exercise, std::move(text));
    if (!row.answer.empty())
        board.SetDescription(row.answer, shown);
    board.SetToolTip(row.exercise, std::move(shown));
}

void Drill::ShowBits(std::string_view label, std::string bits)
{
    std::string shown = Shown(bits);
    board.ReplaceText(label, std::move(bits));
    board.SetToolTip(label, std::move(shown));
}

// A mark names its button and its row's answer box, after the row's caption.
void Drill::ShowMark(const Row &row, std::string_view mark)
{
    board.SetAccessibleName(row.button, ButtonName(row.caption, mark));
    board.SetAccessibleName(row.answer, AnswerBoxName(row.caption, mark));
}

void Drill::ShowLevel(std::string level)
{
    board.SetAccessibleName(LevelLabel, LevelName(ShownPart(level)));
    board.ReplaceText(LevelLabel, std::move(level));
}

void Drill::Click(std::string_view button)
{
    if (button == NextButton)
        Button9Click();
    else if (const Row *row = RowOfButton(button))
        Check(*row);
}

void Drill::Check(const Row &row)
{
    std::string exerciseBits = ExpansionOf(row.base)(board.ReadText(row.exercise));
    checkedAnswer = board.ReadText(row.answer);
    checked = &row;
    std::string answerBits = ExpansionOf(row.answerBase)(checkedAnswer);
    // The board gives back exactly what it was given, so the texts can be
    // compared here instead of being read back from the result labels.
    const bool agreed = exerciseBits == answerBits;
    ShowBits(ExerciseBitsLabel, std::move(exerciseBits));
    ShowBits(AnswerBitsLabel, std::move(answerBits));
    if (agreed) {
        board.ReplaceText(row.button, std::string(MarkOk));
        ShowMark(row, MarkOk);
    }
    // Where the focus is, a screen reader speaks only what changes there:
    // not the mark of a button it is not on, nor a name that stays as it was.
    board.Announce(ButtonName(row.caption, board.ReadText(row.button)));
}

void Drill::Button9Click()
{
    for (const std::string_view button : MarkButtons) {
        if (board.ReadText(button) != MarkOk)
            return;
    }
    // The level label is written only by the drill, here and by a restore
    // that takes only a level it could have made, so it always parses;
    // refusing rather than overflowing keeps that true at any level.
    const std::optional<std::int32_t> level = ParseLevel(board.ReadText(LevelLabel));
    if (!level || *level >= MaxLevel)
        return;
    const std::int32_t next = *level + 1;
    ShowLevel(std::to_string(next));
    // Told first, as a browser passes its page's changes on to a screen
    // reader in the order they were made, and the deal makes many.
    board.Announce(LevelName(board.ReadText(LevelLabel)));
    for (const std::string_view button : MarkButtons) {
        board.ReplaceText(button, std::string(MarkNone));
        ShowMark(*RowOfButton(button), MarkNone);
    }
    digitCount = 5 * next;
    Deal();
}

std::int32_t Drill::DigitCount() const
{
    return digitCount;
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
            const std::string_view cut = CutToFit(text, room(control, text.size()));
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
    if (!level || *level > MaxLevel || kept.digitCount != 5 * *level)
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
