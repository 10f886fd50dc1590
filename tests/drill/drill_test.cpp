// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "DealingRandom.h"
#include "Drill.h"
#include "Heard.h"
#include "Kept.h"
#include "MemoryBoard.h"
#include "NamedCase.h"
#include "PlayedBoards.h"
#include "Shown.h"
#include "Oracle.h"
#include "Random.h"
#include "Rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using drill::Drill;
using drill::MemoryBoard;

// The fuzz target's seeds of kept boards, by their file names.
extern const std::map<std::string, std::string> KeptBoardSeeds;

namespace {

using named::PrintTo;

// The controls of the window's layout, by the names Unit1.ui gives them.
const std::vector<std::string> &AllControls()
{
    // Built on the first call and kept for the run, so the layout file is read once. The list
    // comes from a plain text search, not an XML parser: each widget tag gives the first name
    // attribute after it. A file that cannot be opened leaves the list empty, which the check
    // before the erase allows for.
    static const std::vector<std::string> names = [] {
        std::ifstream file(UNIT1_UI);
        std::stringstream text;
        text << file.rdbuf();
        const std::string ui = text.str();
        std::vector<std::string> found;
        for (std::size_t at = ui.find("<widget class="); at != std::string::npos;
             at = ui.find("<widget class=", at + 1)) {
            // The 6 skips the attribute's name, equals sign and opening quote, so the text up to
            // the next quote is the bare name, such as Label5.
            const std::size_t name = ui.find("name=\"", at) + 6;
            found.push_back(ui.substr(name, ui.find('"', name) - name));
        }
        // The first is the window itself.
        if (!found.empty())
            found.erase(found.begin());
        return found;
    }();
    return names;
}

// Text of every control in the layout, by name. Comparing two snapshots shows a changed text
// anywhere in the window, not just in the controls a test has in mind; the usual pattern takes
// one, edits the few entries expected to change and compares it with the next. Accessible names,
// descriptions and tooltips are not in it; Heard gathers those.
std::map<std::string, std::string> Snapshot(const drill::Board &board)
{
    std::map<std::string, std::string> texts;
    for (const std::string &name : AllControls())
        texts[name] = board.ReadText(name);
    return texts;
}

// Draws a scripted value and records what each draw asked for.
class ScriptedRandom final : public drill::RandomSource
{
public:
    // The script is given the draw's index, counted from 0 over the object's whole life, and the
    // number n of values to choose from; the scripts here answer with 0 to n - 1.
    explicit ScriptedRandom(std::function<int(int index, int n)> script)
        : script(std::move(script))
    {
    }

    // Counts the calls and leaves the script's index alone, so a test can tell whether the drill
    // seeded once or again at a later deal.
    void Seed() override { ++seeds; }
    int Draw(int n) override
    {
        // Recorded before the script runs, so the size less 1 is the index of this draw: 0 for the
        // first.
        ranges.push_back(n);
        return script(static_cast<int>(ranges.size()) - 1, n);
    }

    int seeds = 0;
    std::vector<int> ranges;

private:
    std::function<int(int, int)> script;
};

ScriptedRandom ZeroRandom()
{
    // Every exercise dealt from this is zeros, so 0 is the right answer to every row whatever its
    // base.
    return ScriptedRandom([](int, int) { return 0; });
}

// Types the answer into its box and presses the row's button.
void Answer(drill::Board &board, Drill &drill, const oracle::Row &row, std::string answer)
{
    // The text goes in first, since the click is what reads and checks it.
    board.ReplaceText(row.answer, std::move(answer));
    drill.Click(row.button);
}

// Answers every row right, but the row of `except`, as a learner would.
void AnswerAllRight(drill::Board &board, Drill &drill, std::string_view except = {})
{
    // Relies on oracle::Rows and the drill's exercises sharing an index; RowsTest checks that
    // drill::Rows has the same order. The right answer comes from the oracle's own conversion, not
    // from the code under test.
    for (std::size_t i = 0; i < oracle::Rows.size(); ++i) {
        const oracle::Row &row = oracle::Rows[i];
        // A row without an answer box has nothing to answer or mark. With the default empty
        // except, no row that has a button is left out.
        if (row.answer.empty() || row.button == except)
            continue;
        // Taken from the state, not from the label, which shows at most drill::ShownBytes of a
        // long exercise.
        const std::string &exercise = drill.State().exercises[i];
        Answer(board, drill, row, oracle::Write(*oracle::Read(exercise, row.base), row.answerBase));
    }
}

TEST(RowsTest, drillDealsTheRowsTheLearnerMeets)
{
    // An assertion, not an expectation: the loop indexes both tables with one counter and must not
    // run past the shorter.
    ASSERT_EQ(drill::Rows.size(), oracle::Rows.size());
    for (std::size_t i = 0; i < oracle::Rows.size(); ++i) {
        const drill::Row &row = drill::Rows[i];
        const oracle::Row &expected = oracle::Rows[i];
        SCOPED_TRACE(expected.caption);
        EXPECT_EQ(row.caption, expected.caption);
        EXPECT_EQ(row.captionLabel, expected.captionLabel);
        EXPECT_EQ(row.exercise, expected.exercise);
        EXPECT_EQ(row.base, expected.base);
        EXPECT_EQ(row.lengthFactor, expected.lengthFactor);
        EXPECT_EQ(row.answer, expected.answer);
        EXPECT_EQ(row.button, expected.button);
        if (!expected.answer.empty()) {
            EXPECT_EQ(row.answerBase, expected.answerBase);
        }
    }
}

TEST(RowsTest, everyControlOfTheLayoutIsNamedOnce)
{
    const std::vector<std::string> &layout = AllControls();
    const std::set<std::string> named(drill::Controls.begin(), drill::Controls.end());
    // A set drops repeats, so equal sets alone would pass a name listed twice in drill::Controls;
    // the sizes compared next catch it.
    EXPECT_EQ(named, std::set<std::string>(layout.begin(), layout.end()));
    EXPECT_EQ(drill::Controls.size(), layout.size());
}

TEST(BoardTest, startsWithLayoutTexts)
{
    // No drill is made here: these are the texts the board itself starts with, before a deal or a
    // check replaces them.
    const MemoryBoard board;
    EXPECT_EQ(board.ReadText("Label19"), "Label19");
    EXPECT_EQ(board.ReadText("Label20"), "Label20");
    EXPECT_EQ(board.ReadText("Label21"), "1");
    EXPECT_EQ(board.ReadText("Label1"), oracle::RowOf("Edit1").caption);
    EXPECT_EQ(board.ReadText("Button9"), "Далее");
    for (const oracle::Row &row : oracle::CheckedRows)
        EXPECT_EQ(board.ReadText(row.button), "None") << row.button;
    for (const char *box : {"Edit1", "Edit8", "Memo1", "Memo4"})
        EXPECT_EQ(board.ReadText(box), "") << box;
}

TEST(BoardTest, readsBackExactlyWhatWasWritten)
{
    MemoryBoard board;
    // The text with a null byte needs its length of 3 given, or the string would end after the a.
    // One board takes all the texts in turn, which also shows that a write replaces and does not
    // append.
    for (const std::string &text :
         std::vector<std::string>{"", "0", "Далее", std::string("a\0b", 3), std::string(100000, '1')}) {
        board.ReplaceText("Label19", text);
        EXPECT_EQ(board.ReadText("Label19"), text);
    }
}

TEST(DealTest, formCreateDealsLevelOneLengthsInEachBase)
{
    MemoryBoard board;
    drill::EngineRandom random;
    Drill drill(board, random);
    drill.FormCreate();
    EXPECT_EQ(drill.DigitCount(), 5);
    for (const drill::Row &row : drill::Rows) {
        const std::string text = board.ReadText(row.exercise);
        // Level 1 means 5 digits, times the row's length factor: 15 for the binary rows, whose
        // factor is 3.
        EXPECT_EQ(text.size(), 5u * row.lengthFactor) << row.exercise;
        // Digits lists the digit characters in order of value, so its first base characters are
        // the ones allowed: 01234567 for base 8.
        EXPECT_EQ(text.find_first_not_of(drill::Digits.substr(0, row.base)), std::string::npos)
            << row.exercise << " " << text;
    }
}

TEST(DealTest, drawsPassByPassInRowOrderLeftmostFirst)
{
    MemoryBoard board;
    // Makes each digit tell when it was drawn: draw 18 for a hexadecimal row gives 18 % 16, the
    // digit 2. A change in the order of rows or passes can then show in the texts as well as in
    // the ranges.
    ScriptedRandom random([](int index, int n) { return index % n; });
    Drill drill(board, random);
    drill.FormCreate();

    std::vector<int> expectedRanges;
    std::map<std::string, std::string> expectedTexts;
    // Plays one draw of the expected deal. The size of expectedRanges before the push is the index
    // the script will see, so the digit has to be appended first.
    const auto draw = [&](const std::string &label, int n) {
        expectedTexts[label] += drill::Digits[expectedRanges.size() % n];
        expectedRanges.push_back(n);
    };
    // The rows dealt the level's digit count come first, then the binary
    // rows, dealt three times as long.
    for (const int lengthFactor : {1, 3}) {
        for (int pass = 0; pass < 5 * lengthFactor; ++pass) {
            for (const oracle::Row &row : oracle::Rows) {
                if (row.lengthFactor == lengthFactor)
                    draw(std::string(row.exercise), row.base);
            }
        }
    }
    // Equal lists mean the same number of draws as well as the same order, so a draw too many
    // fails here.
    EXPECT_EQ(random.ranges, expectedRanges);
    for (const auto &[label, text] : expectedTexts)
        EXPECT_EQ(board.ReadText(label), text) << label;
    EXPECT_EQ(random.seeds, 1);
}

TEST(DealTest, zeroSourceDealsOnlyZeros)
{
    MemoryBoard board;
    ScriptedRandom random = ZeroRandom();
    Drill drill(board, random);
    drill.FormCreate();
    for (const drill::Row &row : drill::Rows)
        EXPECT_EQ(board.ReadText(row.exercise), std::string(5u * row.lengthFactor, '0'));
}

TEST(DealTest, sameSeedDealsSameExercises)
{
    const auto dealWithSeed = [](std::uint64_t seed) {
        MemoryBoard board;
        drill::EngineRandom random(seed);
        Drill drill(board, random);
        drill.FormCreate();
        return Snapshot(board);
    };
    // Both boards are built from nothing inside the lambda, so the seed is the one thing the runs
    // share or differ in.
    EXPECT_EQ(dealWithSeed(42), dealWithSeed(42));
    EXPECT_NE(dealWithSeed(42), dealWithSeed(43));
}

// In a browser the clocks start with the page, so two pupils who open it
// together must still get different exercises.
TEST(DealTest, deviceSeedDealsEachRunAnew)
{
    const auto deal = [] {
        MemoryBoard board;
        drill::EngineRandom random(drill::SeedSource::Device);
        Drill drill(board, random);
        drill.FormCreate();
        return Snapshot(board);
    };
    // Would fail by chance only if every digit of every exercise came out alike in the two deals.
    EXPECT_NE(deal(), deal());
}

// The marks and the level are the drill's, whatever a button or the label
// read before; the boxes and the bit strings keep what they hold.
TEST(DealTest, writesTheExercisesMarksAndLevelAndNothingElse)
{
    MemoryBoard board;
    ScriptedRandom random = ZeroRandom();
    Drill drill(board, random);
    for (const char *box : {"Edit1", "Edit5", "Memo2"})
        board.ReplaceText(box, "typed");
    board.ReplaceText("Button3", "OK");
    board.ReplaceText("Label21", "7");
    board.ReplaceText("Label19", "101");
    // Taken after the stray texts are in place and before the deal, so what was typed into the
    // boxes and Label19 has to survive it, while the entries changed below have to be overwritten.
    auto expected = Snapshot(board);
    drill.FormCreate();
    for (const oracle::Row &row : oracle::Rows)
        expected[std::string(row.exercise)] = std::string(5u * row.lengthFactor, '0');
    expected["Button3"] = "None";
    expected["Label21"] = "1";
    EXPECT_EQ(Snapshot(board), expected);
}

// One check of one row at level 1: the exercise dealt, the answer typed, and what the drill must
// show, remember and mark.
struct CheckCase
{
    const char *name;
    // By its answer box, which oracle::RowOf checks as the table compiles.
    const oracle::Row *row;
    // Must be as long as the row's exercise at level 1, 5 digits or 15 for a binary row:
    // DealingRandom reads it with at(), which throws on a shorter one, and the test asserts that
    // it was dealt whole.
    std::string exercise;
    std::string answer;
    std::string exerciseBits;
    // The whole bit string, even where the label shows just its start; the test cuts it with
    // drill::ShownPart for the label and compares it uncut with the state.
    std::string answerBits;
    // Whether the button goes to OK; if not, it must keep the None it was dealt.
    bool agreed;
};

class CheckTest : public testing::TestWithParam<CheckCase>
{
};

TEST_P(CheckTest, showsBothBitStringsAndMarksOnlyAnAgreement)
{
    const CheckCase &check = GetParam();
    const oracle::Row &row = *check.row;
    MemoryBoard board;
    // Deals the case's exercise to its row and zeros to the others, so the outcome depends on this
    // row alone.
    DealingRandom random(Exercises{{row.exercise, check.exercise}});
    Drill drill(board, random);
    drill.FormCreate();
    ASSERT_EQ(board.ReadText(row.exercise), check.exercise);
    board.ReplaceText(row.answer, check.answer);
    // Taken with the answer already typed, so that apart from the two bit strings and perhaps the
    // mark, the click may change no text, the answer box included.
    auto expected = Snapshot(board);
    expected["Label19"] = drill::ShownPart(check.exerciseBits);
    expected["Label20"] = drill::ShownPart(check.answerBits);
    if (check.agreed)
        expected[std::string(row.button)] = "OK";

    drill.Click(row.button);

    EXPECT_EQ(Snapshot(board), expected);
    // The lines below dereference lastCheck, so the test has to stop here if no check was
    // recorded.
    ASSERT_TRUE(drill.State().lastCheck);
    EXPECT_TRUE(drill.State().lastCheck->exerciseBits == check.exerciseBits);
    // Compared with == inside EXPECT_TRUE, since EXPECT_EQ would print both strings on a failure,
    // and some have more than a million bytes.
    EXPECT_TRUE(drill.State().lastCheck->answerBits == check.answerBits)
        << "the answer's whole bit string, " << drill.State().lastCheck->answerBits->size() << " bytes";
}

// The rows by their answer boxes.
constexpr const oracle::Row *HexToOctal = &oracle::RowOf("Edit1");
constexpr const oracle::Row *HexToDecimal = &oracle::RowOf("Edit2");
constexpr const oracle::Row *OctalToDecimal = &oracle::RowOf("Edit3");
constexpr const oracle::Row *OctalToHex = &oracle::RowOf("Edit4");
constexpr const oracle::Row *DecimalToHex = &oracle::RowOf("Edit7");
constexpr const oracle::Row *DecimalToOctal = &oracle::RowOf("Edit8");
constexpr const oracle::Row *BinaryToHex = &oracle::RowOf("Edit5");
constexpr const oracle::Row *BinaryToDecimal = &oracle::RowOf("Edit6");

// In every case agreement goes with equal bit strings, so 37 and 0037 both match 0001f as 11111.
// Copying the hexadecimal exercise into the octal box fails, because f is no octal digit and
// stays: 1f against 11111. An empty or blank answer has an empty bit string, which differs even
// from the 0 of an exercise of zeros.
INSTANTIATE_TEST_SUITE_P(Rows, CheckTest, testing::Values(
    CheckCase{"hexToOctalRight", HexToOctal, "0001f", "37", "11111", "11111", true},
    CheckCase{"hexToOctalRightWithLeadingZeros", HexToOctal, "0001f", "0037", "11111", "11111", true},
    CheckCase{"hexToOctalZeroExercise", HexToOctal, "00000", "0", "0", "0", true},
    CheckCase{"hexToOctalEmpty", HexToOctal, "0001f", "", "11111", "", false},
    CheckCase{"hexToOctalWrong", HexToOctal, "0001f", "36", "11111", "11110", false},
    CheckCase{"hexToOctalHexCopyRejected", HexToOctal, "0001f", "1f", "11111", "1f", false},
    CheckCase{"hexToDecimalRight", HexToDecimal, "0a3c1", "41921", "1010001111000001", "1010001111000001", true},
    CheckCase{"hexToDecimalWrong", HexToDecimal, "0a3c1", "41920", "1010001111000001", "1010001111000000", false},
    CheckCase{"hexToDecimalEmpty", HexToDecimal, "0a3c1", "", "1010001111000001", "", false},
    CheckCase{"hexToDecimalHexCopyRejected", HexToDecimal, "0a3c1", "a3c1", "1010001111000001", "a3c1", false},
    CheckCase{"octalToDecimalRight", OctalToDecimal, "00017", "15", "1111", "1111", true},
    CheckCase{"octalToDecimalWrong", OctalToDecimal, "00017", "16", "1111", "10000", false},
    CheckCase{"octalToDecimalEmpty", OctalToDecimal, "00017", "", "1111", "", false},
    CheckCase{"octalToDecimalPrefixRejected", OctalToDecimal, "00017", "0x0f", "1111", "0x0f", false},
    CheckCase{"octalToHexUpperCaseHex", OctalToHex, "00377", "FF", "11111111", "11111111", true},
    CheckCase{"octalToHexWrong", OctalToHex, "00377", "fe", "11111111", "11111110", false},
    CheckCase{"octalToHexEmpty", OctalToHex, "00377", "", "11111111", "", false},
    CheckCase{"octalToHexNonDigitKept", OctalToHex, "00377", "fg", "11111111", "1111g", false},
    CheckCase{"octalToHexBlanksIgnored", OctalToHex, "07777", " f ff", "111111111111", "111111111111", true},
    CheckCase{"decimalToHexRight", DecimalToHex, "00255", "ff", "11111111", "11111111", true},
    CheckCase{"decimalToHexWrong", DecimalToHex, "00255", "fe", "11111111", "11111110", false},
    CheckCase{"decimalToHexEmpty", DecimalToHex, "00255", "", "11111111", "", false},
    CheckCase{"decimalToHexSignRejected", DecimalToHex, "00255", "-ff", "11111111", "-11111111", false},
    CheckCase{"decimalToOctalRight", DecimalToOctal, "00255", "377", "11111111", "11111111", true},
    CheckCase{"decimalToOctalWrong", DecimalToOctal, "00255", "376", "11111111", "11111110", false},
    CheckCase{"decimalToOctalEmpty", DecimalToOctal, "00255", "", "11111111", "", false},
    CheckCase{"decimalToOctalCyrillicRejected", DecimalToOctal, "00008", "1\xD0\xB0", "1000", "1\xD0\xB0", false},
    CheckCase{"binaryToHexRight", BinaryToHex, "000000000011111", "1f", "11111", "11111", true},
    CheckCase{"binaryToHexEmpty", BinaryToHex, "000000000011111", "", "11111", "", false},
    CheckCase{"binaryToHexPunctuationKept", BinaryToHex, "000000000011111", "1f.", "11111", "11111.", false},
    CheckCase{"binaryToHexWrong", BinaryToHex, "000000000011111", "1e", "11111", "11110", false},
    CheckCase{"binaryToDecimalRight", BinaryToDecimal, "100000000000000", "16384", "100000000000000", "100000000000000", true},
    CheckCase{"binaryToDecimalWrong", BinaryToDecimal, "100000000000000", "16383", "100000000000000", "11111111111111", false},
    CheckCase{"binaryToDecimalMarkKept", BinaryToDecimal, "100000000000000", "16384!", "100000000000000", "16384!", false},
    CheckCase{"binaryToDecimalBlank", BinaryToDecimal, "000000000000000", " ", "0", "", false}),
    named::ByName);

// What a learner may type or paste besides digits: blanks between digits
// are read past, anything else is shown as it is and never agrees.
INSTANTIATE_TEST_SUITE_P(OddAnswers, CheckTest, testing::Values(
    CheckCase{"cyrillicLookAlikeLetters", OctalToHex, "05316", "\xD0\xB0\xD1\x81\xD0\xB5", "101011001110",
              "\xD0\xB0\xD1\x81\xD0\xB5", false},
    CheckCase{"blanksBetweenDigits", HexToDecimal, "0a3c1", " 41 921 ", "1010001111000001", "1010001111000001", true},
    CheckCase{"tabBetweenDigits", DecimalToOctal, "00255", "3\t77", "11111111", "11111111", true},
    CheckCase{"plusSign", OctalToDecimal, "00017", "+15", "1111", "+15", false},
    CheckCase{"minusSign", HexToOctal, "0001f", "-37", "11111", "-011111", false},
    CheckCase{"hexPrefix", DecimalToHex, "00255", "0xff", "11111111", "x11111111", false},
    CheckCase{"controlCharacter", DecimalToOctal, "00255", "\x01" "377", "11111111", "\x01" "011111111", false},
    CheckCase{"rightToLeftMark", BinaryToDecimal, "000000000011111", "\xE2\x80\x8F" "31", "11111",
              "\xE2\x80\x8F" "31", false},
    CheckCase{"emoji", BinaryToHex, "000000000011111", "1f\xF0\x9F\x98\x80", "11111", "11111\xF0\x9F\x98\x80", false},
    CheckCase{"markup", HexToDecimal, "0a3c1", "<i>41921</i>", "1010001111000001", "<i>41921</i>", false}),
    named::ByName);

std::string MillionRandomDigits()
{
    // Called twice for one case, as the answer and for its expected bits, so it must give the same
    // text each time. The engine's output for a given seed is fixed by the standard, and taking it
    // modulo 10, without a distribution, keeps the digits the same on every standard library.
    std::string digits(1'000'000, '0');
    std::mt19937 engine(1);
    for (char &digit : digits)
        digit = static_cast<char>('0' + engine() % 10);
    // Keeps all million digits significant; a leading zero would add nothing to the value.
    digits.front() = '9';
    return digits;
}

std::string MillionLettersYa()
{
    std::string letters;
    // Each letter is two bytes in UTF-8, so the answer has two million bytes. None is a digit, so
    // its bit string is the text itself.
    for (int i = 0; i < 1'000'000; ++i)
        letters += "\xD1\x8F";
    return letters;
}

// Answers a million characters long, as a paste gives them.
INSTANTIATE_TEST_SUITE_P(MillionCharacters, CheckTest, testing::Values(
    CheckCase{"decimalRightBehindLeadingZeros", HexToDecimal, "0a3c1", std::string(999'995, '0') + "41921",
              "1010001111000001", "1010001111000001", true},
    CheckCase{"hexRightBehindLeadingZeros", OctalToHex, "05316", std::string(999'997, '0') + "ACE", "101011001110",
              "101011001110", true},
    CheckCase{"decimalOfAMillionSignificantDigits", OctalToDecimal, "00017", MillionRandomDigits(), "1111",
              oracle::Write(*oracle::Read(MillionRandomDigits(), 10), 2), false},
    CheckCase{"cyrillicLetters", BinaryToDecimal, "000000000011111", MillionLettersYa(), "11111", MillionLettersYa(),
              false}),
    named::ByName);

TEST(CheckTest, wrongAnswerKeepsMark)
{
    MemoryBoard board;
    DealingRandom random(Exercises{{"Label5", "0001f"}});
    Drill drill(board, random);
    drill.FormCreate();
    Answer(board, drill, *HexToOctal, "37");
    // 7 is 111 and does not match 11111. The two labels follow this latest check, while the mark
    // earned by the one before stays.
    Answer(board, drill, *HexToOctal, "7");
    EXPECT_EQ(board.ReadText("Button1"), "OK");
    EXPECT_EQ(board.ReadText("Label19"), "11111");
    EXPECT_EQ(board.ReadText("Label20"), "111");
}

// A board on which one row alone is left unanswered, so a refusal to advance can be laid to that
// row.
struct RefusalCase
{
    const char *name;
    // The one row not answered right.
    std::string button;
};

class AdvanceRefusalTest : public testing::TestWithParam<RefusalCase>
{
};

TEST_P(AdvanceRefusalTest, changesNothingUnlessAllMarksReadOk)
{
    MemoryBoard board;
    drill::EngineRandom random(7);
    Drill drill(board, random);
    drill.FormCreate();
    AnswerAllRight(board, drill, GetParam().button);
    // The other rows are marked by now, so this snapshot holds their marks and answers, which a
    // refused advance has to leave alone together with the level and the exercises.
    const auto before = Snapshot(board);
    drill.Button9Click();
    EXPECT_EQ(Snapshot(board), before);
    EXPECT_EQ(drill.DigitCount(), 5);
}

// The names count the rows from the top, which is not the buttons' numbering: the fifth row has
// Button6 and the sixth Button5.
INSTANTIATE_TEST_SUITE_P(Marks, AdvanceRefusalTest, testing::Values(
    RefusalCase{"firstRowNone", "Button1"},
    RefusalCase{"secondRowNone", "Button2"},
    RefusalCase{"thirdRowNone", "Button3"},
    RefusalCase{"fourthRowNone", "Button4"},
    RefusalCase{"sixthRowNone", "Button5"},
    RefusalCase{"fifthRowNone", "Button6"},
    RefusalCase{"seventhRowNone", "Button7"},
    RefusalCase{"eighthRowNone", "Button8"}),
    named::ByName);

TEST(AdvanceTest, raisesLevelClearsMarksAndDealsLonger)
{
    MemoryBoard board;
    // Gives varied digits, so the exercises need real conversions, yet the same ones on every run.
    ScriptedRandom random([](int index, int n) { return (index * 7) % n; });
    Drill drill(board, random);
    drill.FormCreate();
    AnswerAllRight(board, drill);
    // Taken after the answers, so the typed texts and the last bit strings must outlast the
    // advance; the changes below cover the level, the marks and the exercises.
    auto expected = Snapshot(board);

    drill.Button9Click();

    // Still the one seeding of the first deal: advancing draws on from the same source without
    // seeding it again.
    EXPECT_EQ(random.seeds, 1);
    EXPECT_EQ(drill.DigitCount(), 10);
    expected["Label21"] = "2";
    for (const oracle::Row &row : oracle::CheckedRows)
        expected[std::string(row.button)] = "None";
    for (const drill::Row &row : drill::Rows) {
        const std::string text = board.ReadText(row.exercise);
        EXPECT_EQ(text.size(), 10u * row.lengthFactor) << row.exercise;
        // The new exercise is copied from the board itself, so the final comparison says nothing
        // about it; its length is what the line above checks.
        expected[std::string(row.exercise)] = text;
    }
    EXPECT_EQ(Snapshot(board), expected);
}

TEST(AdvanceTest, levelCountsUpOneAtATime)
{
    MemoryBoard board;
    ScriptedRandom random = ZeroRandom();
    Drill drill(board, random);
    drill.FormCreate();
    // Starts at the first level reached, not the one dealt: at level 5 the rows have 25 digits and
    // the binary ones 75.
    for (int level = 2; level <= 5; ++level) {
        AnswerAllRight(board, drill);
        drill.Button9Click();
        EXPECT_EQ(board.ReadText("Label21"), std::to_string(level));
        EXPECT_EQ(drill.DigitCount(), 5 * level);
        EXPECT_EQ(board.ReadText("Label18"), std::string(15u * level, '0'));
    }
}

// A drill dealt at level 1, all of its exercises zeros.
struct Dealt
{
    Dealt() { drill.FormCreate(); }

    // The order of the members matters twice. They are built as declared, and the drill is given
    // the board and the source, so it comes last; and the structured bindings in the tests take
    // them by position as board, random, drill.
    MemoryBoard board;
    ScriptedRandom random = ZeroRandom();
    Drill drill{board, random};
};

TEST(ClickTest, onlyButtonsOfTheBoardDoAnything)
{
    Dealt dealt;
    auto &[board, random, drill] = dealt;
    AnswerAllRight(board, drill);
    const auto before = Snapshot(board);
    // A stray announcement would not show in a snapshot, so the count is compared as well.
    const std::size_t told = board.Announcements().size();
    // Names of other controls, a button number not in use, and Button1 in the wrong case or with a
    // blank behind it: a click must match a name exactly. Every row is right at this point, so an
    // advance by mistake would show too.
    for (const char *control : {"", "Edit1", "Label5", "Memo1", "Button0", "button1", "Button1 "})
        drill.Click(control);
    EXPECT_EQ(Snapshot(board), before);
    EXPECT_EQ(board.Announcements().size(), told);
    // The same board does advance on the right name, which shows that the clicks above were
    // ignored for their names and not for the board's state.
    drill.Click("Button9");
    EXPECT_EQ(board.ReadText("Label21"), "2");
}

// What a screen reader hears of each row: the box is named by its row and
// mark and described by its exercise, the button named by its row and mark;
// exercises and bit strings are their labels' tooltips.
void ExpectRowsHeardAs(const MemoryBoard &board, std::string_view mark)
{
    for (const oracle::Row &row : oracle::CheckedRows) {
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(board.AccessibleName(row.answer), oracle::BoxHeard(row.caption, mark));
        EXPECT_EQ(board.AccessibleName(row.button), oracle::ButtonHeard(row.caption, mark));
        // Compared with the exercise's label as it reads now, so a description left over from an
        // earlier deal fails.
        EXPECT_EQ(board.Description(row.answer), board.ReadText(row.exercise));
    }
    // Over all rows, since the one without an answer box still has an exercise with a tooltip.
    for (const oracle::Row &row : oracle::Rows)
        EXPECT_EQ(board.ToolTip(row.exercise), board.ReadText(row.exercise)) << row.exercise;
}

TEST(HeardTest, rowsLevelAndResultsAreNamedFromTheStart)
{
    MemoryBoard board;
    drill::EngineRandom random(3);
    Drill drill(board, random);
    drill.FormCreate();
    ExpectRowsHeardAs(board, "None");
    EXPECT_EQ(board.AccessibleName("Label21"), oracle::LevelHeard(1));
    EXPECT_EQ(board.ToolTip("Label19"), "Label19");
    EXPECT_EQ(board.ToolTip("Label20"), "Label20");
    EXPECT_TRUE(board.Announcements().empty());
}

TEST(HeardTest, everyCheckAndOnlyATakenAdvanceIsAnnounced)
{
    Dealt dealt;
    auto &[board, random, drill] = dealt;
    // Every exercise is zeros, so 1 is wrong. The click after it repeats the same check on
    // unchanged text and is announced again.
    Answer(board, drill, *HexToDecimal, "1");
    drill.Click("Button2");
    Answer(board, drill, *DecimalToOctal, "0");
    // Refused, as just one row is marked by now, so it adds nothing to the announcements: three
    // checks, three entries.
    drill.Click("Button9");
    constexpr std::string_view wrong = oracle::RowOf("Edit2").caption;
    constexpr std::string_view right = oracle::RowOf("Edit8").caption;
    EXPECT_EQ(board.Announcements(), (std::vector<std::string>{oracle::ButtonHeard(wrong, "None"),
                                                               oracle::ButtonHeard(wrong, "None"),
                                                               oracle::ButtonHeard(right, "OK")}));
    EXPECT_EQ(board.AccessibleName("Edit8"), oracle::BoxHeard(right, "OK"));
    EXPECT_EQ(board.AccessibleName("Button5"), oracle::ButtonHeard(right, "OK"));
    EXPECT_EQ(board.ToolTip("Label19"), "0");
    EXPECT_EQ(board.ToolTip("Label20"), "0");

    AnswerAllRight(board, drill);
    drill.Click("Button9");
    // Answering every row added announcements of its own, so just the last one is the advance's.
    EXPECT_EQ(board.Announcements().back(), oracle::LevelHeard(2));
    EXPECT_EQ(board.AccessibleName("Label21"), oracle::LevelHeard(2));
    ExpectRowsHeardAs(board, "None");
}

// A kept board as its parts, to be spoilt one at a time: the format, and
// each part's name and text, or the row a bit string was kept as.
struct KeptParts
{
    struct Part
    {
        std::string name;
        std::string text;
        // Number of the row, counted from 1, whose answer box the bit string can be made from
        // again; empty for a part kept as text.
        std::string madeOf;
    };

    // Reads the form Keep writes: a format line, then for each part a line with its name and
    // length, the text and a line end, or one line with the name and an equals sign before a row
    // number. It expects a well-formed board, since the refusal cases spoil it after the reading.
    explicit KeptParts(std::string_view kept)
    {
        // Takes one line off the front of kept and returns it without its line end. kept is the
        // constructor's own view, so shortening it moves the reading on and leaves the caller's
        // text alone.
        const auto line = [&] {
            const std::size_t end = kept.find('\n');
            std::string read(kept.substr(0, end));
            kept.remove_prefix(end + 1);
            return read;
        };
        format = line();
        while (!kept.empty()) {
            const std::string head = line();
            // The last blank, because names have blanks too: exercise 2 10 is the part exercise 2
            // with a length of 10.
            const std::size_t space = head.rfind(' ');
            if (head[space + 1] == '=') {
                // Skips the blank and the equals sign: answer-bits =3 gives the row 3.
                parts.push_back({head.substr(0, space), {}, head.substr(space + 2)});
                continue;
            }
            // The length counts bytes, and the text is cut by it rather than at a line end,
            // because a scratch box may hold several lines.
            const std::size_t length = std::stoul(head.substr(space + 1));
            parts.push_back({head.substr(0, space), std::string(kept.substr(0, length)), {}});
            kept.remove_prefix(length + 1);
        }
    }

    Part &Of(std::string_view name)
    {
        const auto found =
            std::find_if(parts.begin(), parts.end(), [&](const Part &part) { return part.name == name; });
        // Throws on an unknown name, so that a case with a misspelt part fails instead of handing
        // on an unspoilt board.
        if (found == parts.end())
            throw std::out_of_range("no part " + std::string(name));
        return *found;
    }
    std::string &Text(std::string_view name)
    {
        return Of(name).text;
    }

    std::string Joined() const
    {
        // The reverse of the constructor. Lengths are written from the texts as they now are, so a
        // case that changes a text still has a fitting length and is refused for the text; the
        // cases about lengths have to edit the joined string.
        std::string kept = format + "\n";
        for (const auto &[name, text, madeOf] : parts) {
            if (madeOf.empty())
                kept += name + " " + std::to_string(text.size()) + "\n" + text + "\n";
            else
                kept += name + " =" + madeOf + "\n";
        }
        return kept;
    }

    std::string format;
    // In the order kept, which Joined repeats; the refusal cases rely on it to drop, swap and add
    // parts by position.
    std::vector<Part> parts;
};

// A board kept at this level, its exercises zeros, every row marked "OK".
std::string KeptAllRightAt(std::int32_t level)
{
    drill::Model model;
    model.level = level;
    for (std::size_t i = 0; i < oracle::Rows.size(); ++i) {
        // At level 559 that is 2795 digits, and 8385 for a binary row. The length has to fit the
        // level, or Restore would refuse the board.
        model.exercises[i].assign(5u * level * oracle::Rows[i].lengthFactor, '0');
        // A row without an answer box stays unmarked, as there is nothing to check.
        model.right[i] = !oracle::Rows[i].answer.empty();
    }
    return drill::KeptBoardOf(model);
}

// A label shows and names no more than a screen can hold; the drill keeps
// the whole.
TEST(HeardTest, tooltipsAndDescriptionsStopAtWhatIsShown)
{
    Dealt dealt;
    auto &[board, random, drill] = dealt;
    // The last letter is no decimal digit, so the answer is its own bit string and one character
    // too long to show. Label and tooltip lose the letter whole; the state keeps it.
    const std::string answer = std::string(drill::ShownBytes, '1') + "я";
    Answer(board, drill, *BinaryToDecimal, answer);
    EXPECT_EQ(board.ReadText("Label20"), std::string(drill::ShownBytes, '1'));
    EXPECT_EQ(board.ToolTip("Label20"), std::string(drill::ShownBytes, '1'));
    EXPECT_EQ(drill.State().lastCheck->answerBits, answer);

    MemoryBoard longer;
    drill::EngineRandom digits(5);
    Drill later(longer, digits);
    // Starting from a kept board one level short saves playing hundreds of levels; every row is
    // marked, so one click on Button9 deals level 560.
    ASSERT_TRUE(later.Restore(KeptAllRightAt(559)));
    later.Click("Button9");
    EXPECT_EQ(longer.ReadText("Label21"), "560");
    EXPECT_EQ(later.State().exercises.back().size(), 15u * 560);
    EXPECT_EQ(longer.ReadText("Label18"), later.State().exercises.back().substr(0, drill::ShownBytes));
    EXPECT_EQ(longer.ToolTip("Label18"), longer.ReadText("Label18"));
    // BinaryToDecimal points into oracle::Rows, so its distance from the table's start is the
    // index of the row that Edit6 belongs to.
    const auto binaryToDecimal = static_cast<std::size_t>(BinaryToDecimal - oracle::Rows.data());
    EXPECT_EQ(longer.Description("Edit6"), later.State().exercises[binaryToDecimal].substr(0, drill::ShownBytes));
    // The answer box is empty, but a check makes the exercise's bits all the same: 2800
    // hexadecimal digits give up to 11200 bits, and the assertion makes sure they exceed what is
    // shown.
    later.Click("Button1");
    ASSERT_GT(later.State().lastCheck->exerciseBits.size(), drill::ShownBytes);
    EXPECT_EQ(longer.ToolTip("Label19"), later.State().lastCheck->exerciseBits.substr(0, drill::ShownBytes));
}

// What a button reads is the drill's view of its mark, never its source: a
// desktop may give a button's text an accelerator.
TEST(AdvanceTest, marksAreTheDrillsWhateverTheButtonsRead)
{
    Dealt dealt;
    auto &[board, random, drill] = dealt;
    AnswerAllRight(board, drill);
    // Written straight to the board, past the drill, so the drill's own marks still say right
    // while two buttons read otherwise.
    board.ReplaceText("Button4", "&OK");
    board.ReplaceText("Button8", "None");
    drill.Click("Button9");
    EXPECT_EQ(board.ReadText("Label21"), "2");
}

// A learner's place: level 2, two rows marked, a wrong answer checked, an
// answer half typed and a note in a scratch box.
struct Played
{
    Played()
    {
        drill.FormCreate();
        // Every row has to be right before Button9 deals level 2, which clears the marks again but
        // leaves the answers typed at level 1 in their boxes.
        AnswerAllRight(board, drill);
        drill.Click("Button9");
        board.ReplaceText("Edit2", "не число");
        drill.Click("Button2");
        // The right octal answer for the decimal exercise in Label12. Its check is the last, so
        // the bit strings kept belong to it; Edit8 is not touched again, so the answer's bits can
        // be kept as made of that box.
        board.ReplaceText("Edit8", oracle::Write(*oracle::Read(board.ReadText("Label12"), 10), 8));
        drill.Click("Button5");
        // Typed without a click, so it is in the box but belongs to no check.
        board.ReplaceText("Edit4", "1a");
        // Letters of two bytes and a line end inside a text: lengths have to count bytes, and
        // reading the kept board line by line would break.
        board.ReplaceText("Memo3", "черновик\n1010 1111");
    }

    MemoryBoard board;
    drill::EngineRandom random{7};
    Drill drill{board, random};
};

std::map<std::string, std::string> Heard(const MemoryBoard &board)
{
    std::map<std::string, std::string> heard;
    for (const std::string &name : AllControls())
        heard[name] = board.AccessibleName(name) + " | " + board.Description(name) + " | " + board.ToolTip(name);
    return heard;
}

TEST(RestoreTest, aKeptBoardComesBackAsItWasAndPlaysOn)
{
    Played played;
    const std::string kept = played.drill.Keep();

    MemoryBoard board;
    ScriptedRandom random = ZeroRandom();
    Drill drill(board, random);
    // Called on a drill that was not dealt first, so Restore alone has to bring back the board and
    // the level and see to the seeding.
    ASSERT_TRUE(drill.Restore(kept));
    EXPECT_EQ(Snapshot(board), Snapshot(played.board));
    EXPECT_EQ(Heard(board), Heard(played.board));
    EXPECT_EQ(drill.DigitCount(), 10);
    EXPECT_EQ(drill.Keep(), kept);
    EXPECT_TRUE(board.Announcements().empty());
    EXPECT_EQ(random.seeds, 1) << "seeded once, as for a first deal";

    // Answers from the restored exercises, which shows that the state came back and not just the
    // texts. Level 3 then deals zeros from the new source, 15 of them for Label5.
    AnswerAllRight(board, drill);
    drill.Click("Button9");
    EXPECT_EQ(board.ReadText("Label21"), "3");
    EXPECT_EQ(board.ReadText("Label5"), std::string(15, '0'));
}

constexpr const char *EarlierRowsNote =
    "a board of an earlier form is taken only while the drill deals the nine rows of its day (EarlierRows in "
    "drill/Kept.cpp); with other rows it is dealt anew, and the tests of the earlier forms say so";

// The controls as the two earlier forms named them, row by row, whatever
// the layout calls them now.
struct EarlierRow
{
    const char *exercise;
    // Null, like button, for the row that has an exercise and no answer.
    const char *answer;
    const char *button;
};
// The rows stand in the order of oracle::Rows, whose length factors the test reads by the same
// index. In the fifth and sixth the button numbers are crossed: Button6, then Button5.
constexpr EarlierRow EarlierRows[] = {
    {"Label5", "Edit1", "Button1"},   {"Label6", "Edit2", "Button2"},   {"Label7", "Edit3", "Button3"},
    {"Label8", "Edit4", "Button4"},   {"Label11", "Edit7", "Button6"},  {"Label12", "Edit8", "Button5"},
    {"Label13", "Edit5", "Button7"},  {"Label14", "Edit6", "Button8"},  {"Label18", nullptr, nullptr},
};

struct EarlierForm
{
    const char *name;
    int form;
    // Text and not a number, so a case can give a spelling no number would print as, such as 05.
    std::string digitCount;
    // The word kept as row 2's mark; the other rows keep None.
    std::string secondMark;
    bool taken;
};

class EarlierFormTest : public testing::TestWithParam<EarlierForm>
{
};

// A board kept by an earlier version, at level 1: row 2 answered right,
// the exercise's bit string of that check, a note; the first form kept
// every text whole, the bit strings before the level and each answer beside
// its mark, the second each mark before any answer, and the answer's bit
// string last, as the box it was made of.
TEST_P(EarlierFormTest, comesBackOrIsRefusedWhole)
{
    const EarlierForm &form = GetParam();
    std::string kept = "number-systems board " + std::to_string(form.form) + "\n" + form.digitCount + "\n";
    // Writes one part: name, length in bytes, text. The seven Cyrillic letters in Memo4 therefore
    // count as 14.
    const auto add = [&](std::string_view name, std::string_view text) {
        kept.append(name).append(" ").append(std::to_string(text.size())).append("\n").append(text).append("\n");
    };
    // A 1 is a valid digit in each base, so one filler serves all rows: 5 of them, or 15 for the
    // binary ones.
    for (std::size_t i = 0; i < std::size(EarlierRows); ++i)
        add(EarlierRows[i].exercise, std::string(5u * oracle::Rows[i].lengthFactor, '1'));
    // Row 2's exercise, 11111 in hexadecimal, is 69905.
    constexpr std::string_view bits = "10001000100010001";
    add("Label19", bits);
    const auto answer = [](const EarlierRow &row) { return std::string_view(row.button) == "Button2" ? "69905" : ""; };
    const auto mark = [&](const EarlierRow &row) {
        return std::string_view(row.button) == "Button2" ? form.secondMark : std::string("None");
    };
    // The order of the parts belongs to each form, so the two branches must not be merged or
    // reordered.
    if (form.form == 1) {
        add("Label20", bits);
        add("Label21", "1");
        for (const EarlierRow &row : EarlierRows) {
            if (row.answer) {
                add(row.answer, answer(row));
                add(row.button, mark(row));
            }
        }
    } else {
        add("Label21", "1");
        for (const EarlierRow &row : EarlierRows) {
            if (row.button)
                add(row.button, mark(row));
        }
        for (const EarlierRow &row : EarlierRows) {
            if (row.answer)
                add(row.answer, answer(row));
        }
    }
    for (const std::string_view memo : {"Memo1", "Memo2", "Memo3", "Memo4"})
        add(memo, memo == "Memo4" ? "заметка" : "");
    if (form.form == 2)
        kept += "Label20 =Edit2\n";

    Dealt dealt;
    // A dealt board holds zeros, so a refusal that had already written some of the kept ones would
    // show against it.
    const auto before = Snapshot(dealt.board);
    ASSERT_EQ(dealt.drill.Restore(kept), form.taken) << EarlierRowsNote;
    const auto restored = Snapshot(dealt.board);
    if (!form.taken) {
        EXPECT_EQ(restored, before);
        return;
    }
    EXPECT_EQ(restored.at("Label6"), "11111");
    EXPECT_EQ(restored.at("Label18"), std::string(15, '1'));
    EXPECT_EQ(restored.at("Label19"), bits);
    EXPECT_EQ(restored.at("Label20"), bits);
    EXPECT_EQ(restored.at("Edit2"), "69905");
    EXPECT_EQ(restored.at("Button2"), "OK");
    EXPECT_EQ(restored.at("Button1"), "None");
    EXPECT_EQ(restored.at("Memo4"), "заметка");

    // What came from an earlier form is now kept in form 3 and restored from that into a fresh
    // drill, and both boards must read the same.
    Dealt again;
    const std::string today = dealt.drill.Keep();
    EXPECT_TRUE(today.starts_with("number-systems board 3\n"));
    ASSERT_TRUE(again.drill.Restore(today)) << "kept on in today's form";
    EXPECT_EQ(Snapshot(again.board), restored);
}

// Level 1 goes with 5 digits, so 10 and 0 contradict it; 05 has the right value and the wrong
// spelling. The marks ok and &OK are not the word a mark was kept as, and either one has the whole
// board refused.
INSTANTIATE_TEST_SUITE_P(
    Forms, EarlierFormTest,
    testing::Values(EarlierForm{"first", 1, "5", "OK", true}, EarlierForm{"second", 2, "5", "OK", true},
                    EarlierForm{"firstWithADigitCountNotTheLevels", 1, "10", "OK", false},
                    EarlierForm{"secondWithADigitCountNotTheLevels", 2, "10", "OK", false},
                    EarlierForm{"secondWithADigitCountOfZero", 2, "0", "OK", false},
                    EarlierForm{"secondWithADigitCountWithALeadingZero", 2, "05", "OK", false},
                    EarlierForm{"firstWithAMarkInLowerCase", 1, "5", "ok", false},
                    EarlierForm{"secondWithAMarkWithAnAccelerator", 2, "5", "&OK", false}),
    named::ByName);

TEST(KeepTest, theAnswersBitsAreKeptAsTheirBoxWhileItHoldsTheAnswerChecked)
{
    Dealt dealt;
    // Whether the answer is right does not matter here. A 1 and 999 zeros have 1000 decimal digits
    // and a bit string more than three times as long, which the box can stand for.
    dealt.board.ReplaceText("Edit3", "1" + std::string(999, '0'));
    dealt.drill.Click("Button3");
    const std::string bits = dealt.board.ReadText("Label20");
    EXPECT_EQ(KeptParts(dealt.drill.Keep()).Of("answer-bits").madeOf, "3") << "row 3's box";

    Dealt restored;
    ASSERT_TRUE(restored.drill.Restore(dealt.drill.Keep()));
    EXPECT_EQ(restored.board.ReadText("Label20"), bits);
    EXPECT_EQ(restored.board.ToolTip("Label20"), dealt.board.ToolTip("Label20"));
    // Shows that the restored drill knows the bits came from the box; had it taken them as plain
    // text, the board kept now would differ.
    EXPECT_EQ(restored.drill.Keep(), dealt.drill.Keep()) << "made of the same box again";

    // Changed without a new check, so the box and the bit string no longer belong together and the
    // bits have to be kept in full.
    dealt.board.ReplaceText("Edit3", "12");
    const KeptParts typedOn(dealt.drill.Keep());
    EXPECT_EQ(typedOn.parts.back().madeOf, "") << "the box no longer holds what was checked";
    EXPECT_EQ(typedOn.parts.back().text, bits);
}

// What a tab's storage has room for, beyond what the board always keeps.
struct BudgetCase
{
    const char *name;
    // Bytes granted above what Keep(0) needs.
    std::size_t room;
    // Whole, or cut to a start of its text (less for a scratch box, and
    // nothing past what did not fit).
    bool answerWhole;
    bool memoWhole;
};

class KeepBudgetTest : public testing::TestWithParam<BudgetCase>
{
};

// A long answer checked, and a long note in Cyrillic: past the budget the
// note goes first, then the answer, never the level, the exercises, the
// marks or the exercise's bit string.
TEST_P(KeepBudgetTest, keepsThePlaceAndAsMuchTypedTextAsFits)
{
    Played played;
    // 3000 bytes typed; each 7 is three bits in octal, so the bit string has 9000.
    const std::string answer(3000, '7');
    played.board.ReplaceText("Edit1", answer);
    played.drill.Click("Button1");
    // The note comes to 4017 bytes: 17 for the word and its blank, 2000 ones and 1000 letters of
    // two bytes. A cut among those letters must fall between characters, as Restore refuses broken
    // UTF-8.
    std::string note = "черновик " + std::string(2000, '1');
    for (int i = 0; i < 1000; ++i)
        note += "я";
    played.board.ReplaceText("Memo1", note);
    // A budget of 0 still keeps the place, so its size is the floor that the case's room is added
    // to.
    const std::size_t always = played.drill.Keep(0).size();
    const std::size_t budget = always + GetParam().room;

    const std::string kept = played.drill.Keep(budget);
    EXPECT_LE(kept.size(), std::max(budget, always));
    Dealt restored;
    // A board cut to fit must still be taken, or the budget would cost the learner the whole
    // place.
    ASSERT_TRUE(restored.drill.Restore(kept));
    auto expected = Snapshot(played.board);
    auto got = Snapshot(restored.board);
    std::vector<std::string> typed{"Memo1", "Memo2", "Memo3", "Memo4"};
    for (const oracle::Row &row : oracle::CheckedRows)
        typed.emplace_back(row.answer);
    // Typed texts may have been cut, so each is tested as a start of the original and then taken
    // out of both maps, which leaves the rest for an exact comparison.
    for (const std::string &name : typed) {
        EXPECT_TRUE(expected.at(name).starts_with(got.at(name))) << name << " is a start of what was typed";
        expected.erase(name);
        got.erase(name);
    }
    // Equality with the case's flag, so a text kept whole where it should have been cut fails too.
    EXPECT_EQ(restored.board.ReadText("Edit1") == answer, GetParam().answerWhole);
    EXPECT_EQ(restored.board.ReadText("Memo1") == note, GetParam().memoWhole);
    // The answer's bit string comes back with its answer, or is left as the layout shows it.
    EXPECT_TRUE(got.at("Label20") ==
                (GetParam().answerWhole ? expected.at("Label20") : Dealt().board.ReadText("Label20")))
        << "the answer's bit string, " << got.at("Label20").size() << " bytes";
    expected.erase("Label20");
    got.erase("Label20");
    EXPECT_EQ(got, expected) << "the level, exercises, marks and exercise's bit string";
}

// The answer takes 3000 bytes and the note 4017. A room of 1500 cuts the answer; 5000 holds the
// answer and leaves at most 2000 for the note; 100000 holds both.
INSTANTIATE_TEST_SUITE_P(
    Room, KeepBudgetTest,
    testing::Values(BudgetCase{"none", 0, false, false}, BudgetCase{"halfTheAnswer", 1500, false, false},
                    BudgetCase{"theAnswersAndHalfTheNote", 5000, true, false},
                    BudgetCase{"everything", 100000, true, true}),
    named::ByName);

// The seeds of the earlier forms stay as those versions kept them.
TEST(RestoreTest, theFuzzSeedsOfTheEarlierFormsAreTakenOrRefusedAsMeant)
{
    const std::map<std::string, bool> taken{
        {"first-form-level-1-as-dealt", true},
        {"first-form-level-2-checked-and-typed", true},
        {"first-form-length-with-a-leading-zero", false},
        {"second-form-answer-bits-made-of-their-box", true},
        {"second-form-answer-bits-left-out", true},
    };
    // Without seeds the loop would check nothing and pass.
    EXPECT_FALSE(KeptBoardSeeds.empty());
    for (const auto &[name, kept] : KeptBoardSeeds) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(taken.contains(name)) << "a new seed is added here, as taken or refused";
        Dealt dealt;
        EXPECT_EQ(dealt.drill.Restore(kept), taken.at(name)) << EarlierRowsNote;
    }
}

// The seeds in today's form, played by the same code as the fuzz build's:
// each is taken or refused as it says, and one taken is kept again as it
// came.
TEST(RestoreTest, thePlayedSeedsAreTakenOrRefusedAsTheySay)
{
    const std::vector<PlayedBoard> boards = PlayedBoards();
    EXPECT_GE(boards.size(), 5u);
    for (const PlayedBoard &played : boards) {
        SCOPED_TRACE(played.name);
        EXPECT_TRUE(played.kept.starts_with("number-systems board 3\n"));
        Dealt dealt;
        EXPECT_EQ(dealt.drill.Restore(played.kept), played.taken);
        if (played.taken) {
            // Just for boards taken: after a refusal the drill still has its own dealt board to
            // keep.
            EXPECT_EQ(dealt.drill.Keep(), played.kept);
        }
    }
}

struct RestoreRefusalCase
{
    const char *name;
    // Gets a good board in parts and returns the text to restore, either joined again after a
    // change or made up whole.
    std::function<std::string(KeptParts &)> spoil;
};

std::function<std::string(KeptParts &)> WithText(std::string control, std::string text)
{
    // Copies control and text into the function returned, which runs after these parameters are
    // gone; references to them would dangle.
    return [=](KeptParts &parts) {
        parts.Text(control) = text;
        return parts.Joined();
    };
}

class RestoreRefusalTest : public testing::TestWithParam<RestoreRefusalCase>
{
};

// Whatever else a tab kept, the drill starts anew rather than take it.
TEST_P(RestoreRefusalTest, leavesTheBoardAsItWas)
{
    Played played;
    // Unspoilt, this board is one that Restore takes, as aKeptBoardComesBackAsItWasAndPlaysOn
    // shows, so a refusal here comes from what spoil changed.
    KeptParts parts(played.drill.Keep());
    const std::string kept = GetParam().spoil(parts);

    // At level 1 with zeros, while the kept board is at level 2, so a board taken in part would
    // show in the texts, the level or the digit count.
    Dealt dealt;
    const auto before = Snapshot(dealt.board);
    const auto heard = Heard(dealt.board);
    EXPECT_FALSE(dealt.drill.Restore(kept));
    EXPECT_EQ(Snapshot(dealt.board), before);
    EXPECT_EQ(Heard(dealt.board), heard);
    EXPECT_EQ(dealt.drill.DigitCount(), 5);
}

std::function<std::string(KeptParts &)> WithMadeOf(std::string row)
{
    return [=](KeptParts &parts) {
        // The answer's bits are the last part. The whole part is replaced, so a case gives just
        // the row, well formed or not, and Joined writes it behind the equals sign.
        parts.parts.back() = {"answer-bits", {}, row};
        return parts.Joined();
    };
}

// The played board is at level 2: exercises have 10 digits, 30 in the binary rows, so 9 ones are
// too short, and so are 10 in row 8. The number 10737418245 is past 2147483647, the largest signed
// 32-bit integer. The byte sequences are malformed UTF-8: a byte that cannot occur, an overlong
// slash, a surrogate and a first byte without its second.
INSTANTIATE_TEST_SUITE_P(
    Spoilt, RestoreRefusalTest,
    testing::Values(
        RestoreRefusalCase{"nothing", [](KeptParts &) { return std::string(); }},
        RestoreRefusalCase{"anotherFormat", [](KeptParts &parts) {
                               parts.format = "number-systems board 0";
                               return parts.Joined();
                           }},
        RestoreRefusalCase{"levelZero", WithText("level", "0")},
        RestoreRefusalCase{"levelNegative", WithText("level", "-2")},
        RestoreRefusalCase{"levelWithALeadingZero", WithText("level", "02")},
        RestoreRefusalCase{"levelNotANumber", WithText("level", "2a")},
        RestoreRefusalCase{"levelPastItsType", WithText("level", "10737418245")},
        RestoreRefusalCase{"levelNotTheExercisesLength", WithText("level", "1")},
        RestoreRefusalCase{"levelPastTheLast", WithText("level", std::to_string(drill::MaxLevel + 1))},
        RestoreRefusalCase{"exerciseShort", WithText("exercise 2", std::string(9, '1'))},
        RestoreRefusalCase{"binaryExerciseOfTheDecimalRowsLength", WithText("exercise 8", std::string(10, '1'))},
        RestoreRefusalCase{"octalExerciseWithAnEight", WithText("exercise 3", "0123456781")},
        RestoreRefusalCase{"hexadecimalExerciseInCapitals", WithText("exercise 1", "ABCDEF0123")},
        RestoreRefusalCase{"binaryExerciseWithATwo", WithText("exercise 9", std::string(29, '1') + "2")},
        RestoreRefusalCase{"markAsItIsShown", WithText("mark 1", "OK")},
        RestoreRefusalCase{"markTwo", WithText("mark 5", "2")},
        RestoreRefusalCase{"markEmpty", WithText("mark 8", "")},
        RestoreRefusalCase{"exerciseBitsWithALeadingZero", WithText("exercise-bits", "0101")},
        RestoreRefusalCase{"answerBitsWithoutACheck", WithText("exercise-bits", "")},
        RestoreRefusalCase{"scratchBoxNotUtf8", WithText("memo 2", "\xff")},
        RestoreRefusalCase{"answerWithAnOverlongSlash", WithText("answer 1", "\xc0\xaf")},
        RestoreRefusalCase{"answerWithASurrogate", WithText("answer 3", "\xed\xa0\x80")},
        RestoreRefusalCase{"answerCutInsideACharacter", WithText("answer 5", "\xd0")},
        RestoreRefusalCase{"answerBitsMadeOfTheRowWithoutABox", WithMadeOf(std::to_string(oracle::Rows.size()))},
        RestoreRefusalCase{"answerBitsMadeOfARowPastTheLast", WithMadeOf(std::to_string(oracle::Rows.size() + 1))},
        RestoreRefusalCase{"answerBitsMadeOfARowWithALeadingZero", WithMadeOf("06")},
        RestoreRefusalCase{"answerBitsMadeOfNothing", WithMadeOf(" ")},
        RestoreRefusalCase{"answerBitsMadeOfAControl", WithMadeOf("Edit8")},
        RestoreRefusalCase{"earlierFormInTodaysOrder", [](KeptParts &parts) {
                               parts.format = "number-systems board 2";
                               return parts.Joined();
                           }},
        RestoreRefusalCase{"aPartMissing", [](KeptParts &parts) {
                               // Drops the fourth part, so the ones behind it come where another
                               // name is expected.
                               parts.parts.erase(parts.parts.begin() + 3);
                               return parts.Joined();
                           }},
        RestoreRefusalCase{"twoPartsSwapped", [](KeptParts &parts) {
                               // Swaps the names and leaves the texts in place, so each name
                               // stands where the other belongs.
                               std::swap(parts.parts[1].name, parts.parts[2].name);
                               return parts.Joined();
                           }},
        RestoreRefusalCase{"aPartTooMany", [](KeptParts &parts) {
                               parts.parts.push_back({"memo 5", "x", {}});
                               return parts.Joined();
                           }},
        RestoreRefusalCase{"cutShort", [](KeptParts &parts) {
                               const std::string kept = parts.Joined();
                               return kept.substr(0, kept.size() - 3);
                           }},
        RestoreRefusalCase{"aLengthWithALeadingZero", [](KeptParts &parts) {
                               std::string kept = parts.Joined();
                               // Finds the last place where the name stands, since an earlier text
                               // could hold the same words.
                               const std::size_t memo = kept.rfind("memo 4 ");
                               return kept.substr(0, memo) + "memo 4 00\n\n";
                           }},
        RestoreRefusalCase{"aLengthPastTheEnd", [](KeptParts &parts) {
                               std::string kept = parts.Joined();
                               const std::size_t memo = kept.rfind("memo 4 ");
                               // Promises 99 bytes where a single line end is left.
                               return kept.substr(0, memo) + "memo 4 99\n\n";
                           }}),
    named::ByName);

} // namespace
