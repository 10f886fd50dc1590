// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "Drill.h"
#include "Room.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using drill::Place;
using drill::Places;

// The window's layout, as Unit1.ui gives it, with its labels one line of
// the fake font high.
const Places &Design()
{
    // The lambda runs on the first call alone, so the file is read once and the references handed
    // out here and by DesignOf stay valid for the whole run.
    static const Places design = [] {
        // A file that can't be opened leaves the text empty, the loop below finds no widget and
        // every place stays zero; the height assertion in the first test turns that into a clear
        // failure.
        std::ifstream file(UNIT1_UI);
        std::stringstream text;
        text << file.rdbuf();
        const std::string ui = text.str();
        Places places{};
        // Each widget's name, then the four numbers of its geometry.
        const auto number = [&ui](std::size_t from, std::string_view tag) {
            // With the tag "x" the text searched for is three characters long, the tag and its two
            // brackets, hence the size plus 2 to reach the digits. The conversion stops by itself
            // at the bracket that closes the number.
            std::string open(1, '<');
            open.append(tag).push_back('>');
            const std::size_t at = ui.find(open, from);
            return at == std::string::npos ? 0 : std::stoi(ui.substr(at + tag.size() + 2));
        };
        // The text is scanned flat, so widgets nested in others are found too, each search
        // starting one character past the last hit.
        for (std::size_t at = ui.find("<widget class=", 1); at != std::string::npos;
             at = ui.find("<widget class=", at + 1)) {
            // The 6 skips the attribute's name, its equals sign and the opening quote.
            const std::size_t name = ui.find("name=\"", at) + 6;
            const std::string control = ui.substr(name, ui.find('"', name) - name);
            // The first rect after the widget's tag is taken as its own, so a control's geometry
            // has to come before any other rect.
            const std::size_t geometry = ui.find("<rect>", at);
            for (std::size_t i = 0; i < drill::Controls.size(); ++i) {
                // Places run parallel to drill::Controls: the same index means the same control in
                // both. Widgets that are not in Controls are passed over.
                if (drill::Controls[i] == control)
                    places[i] = Place{number(geometry, "x"), number(geometry, "y"), number(geometry, "width"),
                                      number(geometry, "height")};
            }
        }
        return places;
    }();
    return design;
}

const Place &DesignOf(std::string_view name)
{
    for (std::size_t i = 0; i < drill::Controls.size(); ++i) {
        if (drill::Controls[i] == name)
            return Design()[i];
    }
    // A misspelt name in a test throws here instead of being compared with a place of zeros.
    throw std::out_of_range(std::string(name));
}

// A font of 5 pixels a character and 13 a line.
class FakeMeasure final : public drill::TextMeasure
{
public:
    explicit FakeMeasure(std::map<std::string_view, std::string> texts)
        : texts(std::move(texts))
    {
    }

    std::vector<int> OneLineWidths(std::span<const std::string_view> labels) override
    {
        // Counts calls, not labels, so a test can tell one batch from a call for each label.
        ++widthRounds;
        std::vector<int> widths;
        for (const std::string_view label : labels)
            widths.push_back(5 * static_cast<int>(Text(label).size()));
        return widths;
    }

    std::vector<int> WrappedHeights(std::span<const drill::Wrap> labels) override
    {
        ++heightRounds;
        std::vector<int> heights;
        for (const drill::Wrap &wrap : labels) {
            // The width must be at least 5, since perLine is a divisor below. A width of 50 holds
            // 10 characters, so 21 of them take (21 + 9) / 10 = 3 lines, 39 pixels; an empty text
            // still takes one line.
            const int perLine = wrap.width / 5;
            heights.push_back(13 * std::max(1, (static_cast<int>(Text(wrap.label).size()) + perLine - 1) / perLine));
        }
        return heights;
    }

    int widthRounds = 0;
    int heightRounds = 0;

private:
    std::string Text(std::string_view label) const
    {
        const auto found = texts.find(label);
        // A label with no text given measures as its own name: "Label6" is six characters, 30
        // pixels wide.
        return found == texts.end() ? std::string(label) : found->second;
    }

    // The keys are views and own nothing, so the names they point to must outlive the measure; the
    // tests pass literals and the constants of drill.
    std::map<std::string_view, std::string> texts;
};

// The texts of a level as dealt, with some of them replaced.
std::map<std::string_view, std::string> Dealt(int level, std::map<std::string_view, std::string> replaced = {})
{
    std::map<std::string_view, std::string> texts{{drill::LevelLabel, std::to_string(level)}};
    // At level 1 a row with a factor of 1 gets five digits, 25 pixels.
    for (const drill::Row &row : drill::Rows)
        texts[row.exercise] = std::string(static_cast<std::size_t>(5 * level * row.lengthFactor), '7');
    // Replacements go in last, so they win over the level and the exercises set above.
    for (auto &[label, text] : replaced)
        texts[label] = text;
    return texts;
}

constexpr int Width = 700;
constexpr int Right = Width - drill::BoardMargin;

TEST(LayOutTest, textsThatFitKeepTheLayoutsPlaces)
{
    FakeMeasure measure(Dealt(1));
    const drill::BoardLayout laid = drill::LayOut(Design(), Width, measure);
    for (std::size_t i = 0; i < drill::Controls.size(); ++i) {
        SCOPED_TRACE(std::string(drill::Controls[i]));
        const Place &place = Design()[i];
        // An assertion and not an expectation: with no geometry read, the comparisons after it
        // would mean nothing, so the test stops.
        ASSERT_GT(place.height, 0) << "Unit1.ui as the test reads it";
        const drill::Laid &at = laid.controls[i];
        EXPECT_EQ(at.place.x, place.x);
        EXPECT_EQ(at.place.y, place.y);
        EXPECT_FALSE(at.wrapped);
    }
    EXPECT_EQ(laid.width, Width);
    EXPECT_EQ(laid.height, DesignOf(drill::NextButton).Bottom() + drill::BoardMargin);
    // One layout asks for all its widths in one call and all its heights in another, even when
    // nothing wraps.
    EXPECT_EQ(measure.widthRounds, 1);
    EXPECT_EQ(measure.heightRounds, 1);
}

TEST(LayOutTest, exercisePastItsBoxWrapsAndTakesItsBoxAndButtonUnderIt)
{
    // 250 digits measure 1250 pixels, about twice what lies between the exercise's left edge at 80
    // and the margin.
    FakeMeasure measure(Dealt(1, {{"Label5", std::string(250, '7')}}));
    const drill::BoardLayout laid = drill::LayOut(Design(), Width, measure);
    const Place exercise = laid.Of("Label5").place;
    EXPECT_TRUE(laid.Of("Label5").wrapped);
    EXPECT_EQ(exercise.x, 80);
    EXPECT_EQ(exercise.Right(), Right);
    EXPECT_EQ(exercise.height, 13 * 3);
    // Under the exercise as the binary rows' boxes stand under theirs, at
    // their own left edges.
    const int underGap = DesignOf("Button7").y - DesignOf("Label13").Bottom();
    EXPECT_EQ(laid.Of("Button1").place, (Place{608, exercise.Bottom() + underGap, 75, 25}));
    // The box is 21 high beside a button of 25, so 2 pixels more put it level with the button's
    // middle.
    EXPECT_EQ(laid.Of("Edit1").place, (Place{264, exercise.Bottom() + underGap + 2, 337, 21}));
    EXPECT_EQ(laid.Of("Label1").place.y, DesignOf("Label1").y);
    // Everything under row 1 moves down by what it grew.
    const int grown = laid.Of("Button1").place.Bottom() - DesignOf("Button1").Bottom();
    for (const std::string_view below : {"Label6", "Edit2", "Label13", "Edit5", "Memo1", "Label21", "Button9"})
        EXPECT_EQ(laid.Of(below).place.y, DesignOf(below).y + grown) << below;
}

TEST(LayOutTest, binaryExerciseWrapsToTheMarginAndPushesItsBoxDown)
{
    FakeMeasure measure(Dealt(1, {{"Label13", std::string(300, '1')}}));
    const drill::BoardLayout laid = drill::LayOut(Design(), Width, measure);
    const Place exercise = laid.Of("Label13").place;
    EXPECT_EQ(exercise.Right(), Right);
    // The box already stands under a binary exercise, so the row grows only by the lines added to
    // the first one of 13 pixels.
    const int grown = exercise.height - 13;
    EXPECT_GT(grown, 0);
    for (const std::string_view below : {"Edit5", "Button7", "Label14", "Edit6", "Label18", "Memo1", "Button9"})
        EXPECT_EQ(laid.Of(below).place.y, DesignOf(below).y + grown) << below;
    // The row above must not move; its 25 pixels are the five digits dealt at level 1.
    EXPECT_EQ(laid.Of("Label5").place, (Place{80, 16, 25, 13}));
}

TEST(LayOutTest, bitStringsPastTheirPlaceStandUnderAllElseAtOneWidth)
{
    struct Case
    {
        const char *what;
        std::string exerciseBits;
        std::string answerBits;
        // One flag serves both labels, as they move together: in the last case the exercise is a
        // single digit that would fit, yet it goes down with the long answer.
        bool move;
    };
    const Case cases[] = {
        {"the layout's own captions", "Label19", "Label20", false},
        {"short ones, clear of the level", "101", "11", false},
        {"under the foot of the level's box, clear of its digits", "1011011011", "1011", false},
        {"an exercise's past the margin", std::string(25, '1'), "1", true},
        {"a long answer's alone", "1", std::string(200, '1'), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FakeMeasure measure(Dealt(1, {{"Label19", c.exerciseBits}, {"Label20", c.answerBits}}));
        const drill::BoardLayout laid = drill::LayOut(Design(), Width, measure);
        const drill::Laid exercise = laid.Of("Label19");
        const drill::Laid answer = laid.Of("Label20");
        EXPECT_EQ(exercise.wrapped, c.move);
        EXPECT_EQ(answer.wrapped, c.move);
        if (!c.move) {
            EXPECT_EQ(exercise.place.y, DesignOf("Label19").y);
            continue;
        }
        EXPECT_EQ(exercise.place.x, drill::BoardMargin);
        EXPECT_EQ(answer.place.x, drill::BoardMargin);
        // Equal widths break both strings after the same number of bits, so a bit and its
        // counterpart fall at the same spot in their lines.
        EXPECT_EQ(exercise.place.width, answer.place.width);
        EXPECT_EQ(exercise.place.Right(), Right);
        EXPECT_GT(exercise.place.y, DesignOf(drill::NextButton).Bottom());
        EXPECT_GT(answer.place.y, exercise.place.Bottom());
        // The answer is now the lowest control, so it sets the board's height in place of the
        // button.
        EXPECT_EQ(laid.height, answer.place.Bottom() + drill::BoardMargin);
    }
}

TEST(LayOutTest, wideBoardGivesLongTextsLongerLines)
{
    // At level 20 an exercise has 100 digits times its row's factor, enough to need several lines
    // where the factor is large.
    FakeMeasure measure(Dealt(20));
    const drill::BoardLayout narrow = drill::LayOut(Design(), Width, measure);
    const drill::BoardLayout wide = drill::LayOut(Design(), 2 * Width, measure);
    EXPECT_EQ(wide.width, 2 * Width);
    EXPECT_EQ(wide.Of("Label13").place.Right(), 2 * Width - drill::BoardMargin);
    EXPECT_LT(wide.height, narrow.height);
    // A board narrower than its layout keeps the layout's width, to scroll.
    const drill::BoardLayout small = drill::LayOut(Design(), Width / 2, measure);
    EXPECT_EQ(small.width, small.leastWidth);
    EXPECT_GE(small.leastWidth, DesignOf("Button8").Right());
}

TEST(LayOutTest, levelPastTheMarginKeepsToIt)
{
    // Fifteen digits measure 75 pixels.
    FakeMeasure measure(Dealt(1, {{drill::LevelLabel, "123456789012345"}}));
    const drill::BoardLayout laid = drill::LayOut(Design(), Width, measure);
    EXPECT_EQ(laid.Of(drill::LevelLabel).place.Right(), Right);
}

TEST(LayOutTest, focusedControlComesIntoViewWithWhatItBelongsTo)
{
    FakeMeasure measure(Dealt(20));
    const drill::BoardLayout laid = drill::LayOut(Design(), Width, measure);
    // Edges may touch: a place that fills the view exactly counts as held.
    const auto holds = [](const Place &view, const Place &place) {
        return view.x <= place.x && view.y <= place.y && place.Right() <= view.Right()
            && place.Bottom() <= view.Bottom();
    };
    // The box and its button must each bring the whole row into view, whichever has the focus.
    for (const std::string_view box : {"Edit1", "Button1"}) {
        const Place view = laid.ViewOf(box);
        for (const std::string_view part : {"Label1", "Label5", "Edit1", "Button1"})
            EXPECT_TRUE(holds(view, laid.Of(part).place)) << box << " comes with " << part;
        // This fails only if the next row's label lies wholly inside the view; a partial overlap
        // passes.
        EXPECT_FALSE(holds(view, laid.Of("Label6").place)) << box << " comes alone with its row";
    }
    const Place view = laid.ViewOf(drill::NextButton);
    for (const std::string_view part : {drill::ExerciseBitsLabel, drill::AnswerBitsLabel, drill::LevelLabel})
        EXPECT_TRUE(holds(view, laid.Of(part).place)) << "Далее comes with " << part;
}

TEST(LayOutTest, firstDifferenceOfTwoBitStrings)
{
    struct Case
    {
        const char *what;
        std::string_view exercise;
        std::string_view answer;
        // Counted from 0, and empty when there is no difference to show.
        std::optional<std::size_t> at;
    };
    // The captions differ at their sixth character but are not bits, so no difference is reported.
    // When one string is the start of the other, the difference lies at the shorter one's length:
    // 4 for "1011" against "101101", 0 for an empty answer. The Cyrillic letter takes two bytes,
    // the first of them at index 4.
    const Case cases[] = {
        {"the layout's captions", "Label19", "Label20", std::nullopt},
        {"the same", "101101", "101101", std::nullopt},
        {"a wrong bit", "101101", "100101", 2},
        {"an answer too short", "101101", "1011", 4},
        {"an answer too long", "1011", "101101", 4},
        {"nothing answered", "1011", "", 0},
        // The key of "c" under the Russian layout types "с", kept as it stands.
        {"a Cyrillic letter", "10111100", "1011\xd1\x81", 4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(drill::FirstDifference(c.exercise, c.answer), c.at) << c.what;
}

} // namespace
