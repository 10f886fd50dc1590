// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

// Every figure that matters here is a ratio of two costs timed in turn, in
// the same rounds of the same process, so that a shared machine's noise falls
// on both sides alike.
#include "BareForm.h"
#include "Bits.h"
#include "Drill.h"
#include "Kept.h"
#include "MemoryBoard.h"
#include "Random.h"
#include "Room.h"
#include "Shown.h"
#include "Spoken.h"
#include "Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSize>

#include <benchmark/benchmark.h>
#include <gmp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::array<int, 5> Levels{1, 10, 100, 1000, 10000};

// Set up in main, once the application object exists.
TForm1 *window = nullptr;
BareForm *bare = nullptr;
std::vector<ControlDescription> controlDescriptions;
QFont windowFont;
QSize windowSize;

using Clock = std::chrono::steady_clock;

// Adds up the time of the steps it is given.
class Stopwatch
{
public:
    template<class Step>
    void Time(Step step)
    {
        const auto start = Clock::now();
        step();
        total += Clock::now() - start;
    }

    double Seconds() const { return std::chrono::duration<double>(total).count(); }

private:
    Clock::duration total{};
};

// Reports each side's time per round and their quotient; the round's
// manual time is the whole round.
void Report(benchmark::State &state, const Stopwatch &measured, double referenceSeconds)
{
    const double rounds = static_cast<double>(state.iterations());
    state.counters["us"] = measured.Seconds() / rounds * 1e6;
    state.counters["reference_us"] = referenceSeconds / rounds * 1e6;
    state.counters["ratio"] = referenceSeconds > 0 ? measured.Seconds() / referenceSeconds : 0;
}

std::string RandomDigits(std::size_t count, std::string_view alphabet, unsigned seed)
{
    std::mt19937 engine(seed);
    std::uniform_int_distribution<std::size_t> digit(0, alphabet.size() - 1);
    std::string text(count, '0');
    for (char &c : text)
        c = alphabet[digit(engine)];
    return text;
}

// Expansion cost per digit: the exercise lengths of levels 1000 and 10000 in turn.
void BM_ExpansionScaling(benchmark::State &state, drill::Expansion expand, std::string_view alphabet)
{
    const auto digitsPerLevel = static_cast<std::size_t>(state.range(0));
    const std::string short_ = RandomDigits(digitsPerLevel * 1000, alphabet, 1);
    const std::string long_ = RandomDigits(digitsPerLevel * 10000, alphabet, 2);
    Stopwatch atLongest;
    Stopwatch atShorter;
    for (auto _ : state) {
        const auto start = Clock::now();
        atLongest.Time([&] { benchmark::DoNotOptimize(expand(long_)); });
        atShorter.Time([&] { benchmark::DoNotOptimize(expand(short_)); });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    Report(state, atLongest, atShorter.Seconds());
}
#define SCALING(name, alphabet)                                                                   \
    BENCHMARK_CAPTURE(BM_ExpansionScaling, name, drill::name, alphabet)                          \
        ->Arg(5)->Arg(15)->UseManualTime()->Unit(benchmark::kMicrosecond);
SCALING(HexToBits, "0123456789abcdef")
SCALING(OctToBits, "01234567")
SCALING(BinToBits, "01")
SCALING(DecToBits, "0123456789")
#undef SCALING

// DecToBits beside GMP doing the same: decimal text in, bit string out.
void BM_DecToBitsBesideGmp(benchmark::State &state)
{
    const std::string text = RandomDigits(static_cast<std::size_t>(state.range(0)), "0123456789", 1);
    void (*release)(void *, std::size_t) = nullptr;
    mp_get_memory_functions(nullptr, nullptr, &release);
    mpz_t value;
    mpz_init(value);
    Stopwatch drill;
    Stopwatch gmp;
    for (auto _ : state) {
        const auto start = Clock::now();
        drill.Time([&] { benchmark::DoNotOptimize(drill::DecToBits(text)); });
        gmp.Time([&] {
            mpz_set_str(value, text.c_str(), 10);
            char *bits = mpz_get_str(nullptr, 2, value);
            benchmark::DoNotOptimize(bits);
            release(bits, std::strlen(bits) + 1);
        });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    mpz_clear(value);
    Report(state, drill, gmp.Seconds());
}
BENCHMARK(BM_DecToBitsBesideGmp)
    ->Arg(5)->Arg(15)->Arg(50)->Arg(150)->Arg(500)->Arg(5000)->Arg(50000)->Arg(100000)->Arg(1000000)
    ->UseManualTime()->Unit(benchmark::kMicrosecond);

// A level is reached the way a learner reaches it, by an advance: from a
// kept board of the level before, every row marked.
void ReachLevel(drill::Drill &drill, int level)
{
    if (level == 1) {
        drill.FormCreate();
        return;
    }
    drill::Model before;
    before.level = level - 1;
    for (std::size_t i = 0; i < drill::Rows.size(); ++i) {
        before.exercises[i].assign(static_cast<std::size_t>(drill::Rows[i].lengthFactor * drill::DigitsPerLevel) *
                                       static_cast<std::size_t>(before.level),
                                   '0');
        before.right[i] = !drill::Rows[i].answer.empty();
    }
    if (!drill.Restore(drill::KeptBoardOf(before)))
        std::abort();
    drill.Button9Click();
}

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

template<class T = QWidget>
T *BareControl(std::string_view name)
{
    return bare->findChild<T *>(ToQString(name));
}

// The bare copy of the window's notification, the one plain widget among its controls.
QWidget *BareNotification()
{
    const auto found = std::find_if(controlDescriptions.begin(), controlDescriptions.end(),
                                    [](const ControlDescription &control) { return control.className == "QWidget"; });
    return found == controlDescriptions.end() ? nullptr : bare->findChild<QWidget *>(found->name);
}

// What any window that keeps a long text readable must do besides sizing
// its label: where the text is wider than the room the board has, lay it
// out wrapped to that room to know how high it is.
void WrapWhereWide(QLabel *label, const QString &text)
{
    const int room = windowSize.width() - 2 * drill::BoardMargin - label->x();
    if (label->width() > room)
        benchmark::DoNotOptimize(
            label->fontMetrics().boundingRect(QRect(0, 0, room, INT_MAX), Qt::TextWrapAnywhere, text).height());
}

// A deal on the window, beside its floor: the same deal on a board in memory
// plus what any window must do for it, give nine labels their new texts and
// sizes, wrapped where they are long. The labels take two deals in turn, as
// a label given the text it already holds does nothing. The window's deal
// is its drill's and its layout's.
void BM_DealBesideFloor(benchmark::State &state)
{
    const int level = static_cast<int>(state.range(0));
    drill::EngineRandom windowRandom(1);
    drill::Drill onWindow(*window, windowRandom);
    ReachLevel(onWindow, level);
    drill::MemoryBoard board;
    drill::EngineRandom memoryRandom(1);
    drill::Drill inMemory(board, memoryRandom);
    ReachLevel(inMemory, level);

    std::vector<QLabel *> labels;
    std::array<std::vector<QString>, 2> deals;
    for (auto &deal : deals) {
        inMemory.Deal();
        for (const std::string &exercise : inMemory.State().exercises)
            deal.push_back(QString::fromStdString(exercise));
    }
    for (const drill::Row &row : drill::Rows) {
        labels.push_back(BareControl<QLabel>(row.exercise));
        labels.back()->clear();
    }

    Stopwatch windowDeal;
    Stopwatch memoryDeal;
    Stopwatch bareLabels;
    std::size_t turn = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        windowDeal.Time([&] {
            onWindow.Deal();
            window->Relayout();
        });
        memoryDeal.Time([&] { inMemory.Deal(); });
        const std::vector<QString> &deal = deals[turn++ % 2];
        bareLabels.Time([&] {
            for (std::size_t i = 0; i < labels.size(); ++i) {
                labels[i]->setText(deal[i]);
                labels[i]->adjustSize();
                WrapWhereWide(labels[i], deal[i]);
            }
        });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    Report(state, windowDeal, memoryDeal.Seconds() + bareLabels.Seconds());
}
BENCHMARK(BM_DealBesideFloor)->ArgsProduct({{Levels.begin(), Levels.end()}})
    ->UseManualTime()->Unit(benchmark::kMicrosecond);

struct CheckTexts
{
    std::string exercise;
    std::string answer;
    QString bits;
};

constexpr std::array<int, 2> AnswerBases{8, 10};

// Two right answers at the level, so that every check writes new texts.
std::array<CheckTexts, 2> CheckAlternatives(int level, std::size_t row)
{
    std::array<CheckTexts, 2> alternatives;
    unsigned seed = 1;
    for (CheckTexts &texts : alternatives) {
        texts.exercise = RandomDigits(5u * static_cast<std::size_t>(level), "0123456789abcdef", seed++);
        mpz_t value;
        mpz_init_set_str(value, texts.exercise.c_str(), 16);
        std::vector<char> buffer(mpz_sizeinbase(value, 2) + 2);
        texts.bits = QString::fromLatin1(mpz_get_str(buffer.data(), 2, value));
        buffer.resize(mpz_sizeinbase(value, AnswerBases[row]) + 2);
        texts.answer = mpz_get_str(buffer.data(), AnswerBases[row], value);
        mpz_clear(value);
    }
    return alternatives;
}

// A check of a row on the window, beside its floor: the same check on a
// board in memory plus what any window must do for it: read the answer box,
// replace the two result labels (wrapped where they are long) and the mark,
// and tell its screen readers,
// with the bare widgets' own calls: each label's bit string as its tooltip,
// the mark in the button's and the box's names, and the result as a
// notification shown anew, which alone takes a fifth of a check at level 1.
void BM_CheckBesideFloor(benchmark::State &state)
{
    const auto row = static_cast<std::size_t>(state.range(0));
    const drill::Row &checked = drill::Rows[row];
    const int level = static_cast<int>(state.range(1));
    const auto alternatives = CheckAlternatives(level, row);
    drill::MemoryBoard board;
    drill::EngineRandom random(1);
    // Each alternative's exercise dealt, as a kept board brings it: a drill
    // for each, on either board.
    const auto dealt = [&](drill::Board &target, const CheckTexts &texts) {
        drill::Model model;
        model.level = level;
        for (std::size_t i = 0; i < drill::Rows.size(); ++i)
            model.exercises[i].assign(static_cast<std::size_t>(drill::Rows[i].lengthFactor * drill::DigitsPerLevel) *
                                          static_cast<std::size_t>(level),
                                      '0');
        model.exercises[row] = texts.exercise;
        auto drill = std::make_unique<drill::Drill>(target, random);
        if (!drill->Restore(drill::KeptBoardOf(model)))
            std::abort();
        return drill;
    };
    const std::array<std::unique_ptr<drill::Drill>, 2> onWindow{dealt(*window, alternatives[0]),
                                                                 dealt(*window, alternatives[1])};
    const std::array<std::unique_ptr<drill::Drill>, 2> inMemory{dealt(board, alternatives[0]),
                                                                 dealt(board, alternatives[1])};
    auto *box = BareControl<QLineEdit>(checked.answer);
    auto *button = BareControl<QPushButton>(checked.button);
    auto *exerciseBits = BareControl<QLabel>(drill::ExerciseBitsLabel);
    auto *answerBits = BareControl<QLabel>(drill::AnswerBitsLabel);
    auto *notification = BareNotification();
    const QString ok = ToQString(drill::MarkOk);
    const QString none = ToQString(drill::MarkNone);
    const QString buttonName = ToQString(drill::ButtonName(checked.caption, drill::MarkOk));
    const QString boxName = ToQString(drill::AnswerBoxName(checked.caption, drill::MarkOk));
    for (drill::Board *target : {static_cast<drill::Board *>(window), static_cast<drill::Board *>(&board)}) {
        target->ReplaceText(drill::ExerciseBitsLabel, {});
        target->ReplaceText(drill::AnswerBitsLabel, {});
    }
    exerciseBits->clear();
    answerBits->clear();

    Stopwatch windowCheck;
    Stopwatch memoryCheck;
    Stopwatch bareWidgets;
    std::size_t turn = 0;
    for (auto _ : state) {
        const std::size_t alternative = turn++ % 2;
        const CheckTexts &texts = alternatives[alternative];
        const auto start = Clock::now();
        const auto check = [&](drill::Board &target, drill::Drill &drill, Stopwatch &stopwatch) {
            // The label shows the exercise the drill checks, and the mark
            // turns anew at every check.
            target.ReplaceText(checked.exercise, texts.exercise.substr(0, drill::ShownBytes));
            target.ReplaceText(checked.answer, texts.answer);
            target.ReplaceText(checked.button, std::string(drill::MarkNone));
            // A learner's check leaves the exercise as it was: its new
            // place is the bench's own change, not the check's.
            if (&target == window)
                window->Relayout();
            stopwatch.Time([&] {
                drill.Click(checked.button);
                if (&target == window)
                    window->Relayout();
            });
        };
        check(*window, *onWindow[alternative], windowCheck);
        check(board, *inMemory[alternative], memoryCheck);
        box->setText(QString::fromStdString(texts.answer));
        button->setText(none);
        bareWidgets.Time([&] {
            benchmark::DoNotOptimize(box->text());
            exerciseBits->setText(texts.bits);
            exerciseBits->adjustSize();
            WrapWhereWide(exerciseBits, texts.bits);
            answerBits->setText(texts.bits);
            answerBits->adjustSize();
            WrapWhereWide(answerBits, texts.bits);
            exerciseBits->setToolTip(texts.bits);
            answerBits->setToolTip(texts.bits);
            button->setText(ok);
            button->setAccessibleName(buttonName);
            box->setAccessibleName(boxName);
            notification->hide();
            notification->setAccessibleName(buttonName);
            notification->show();
        });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    Report(state, windowCheck, memoryCheck.Seconds() + bareWidgets.Seconds());
}
BENCHMARK(BM_CheckBesideFloor)->ArgsProduct({{0, 1}, {Levels.begin(), Levels.end()}})
    ->ArgNames({"row", "L"})->UseManualTime()->Unit(benchmark::kMicrosecond);

// The worst a learner can paste: a million-digit answer pasted into row 2,
// checked and repainted, beside a million-digit answer in a hexadecimal row
// (row 4), whose expansion is linear.
void BM_PastedDecimalBesideHex(benchmark::State &state)
{
    constexpr std::size_t Digits = 1'000'000;
    struct Pasted
    {
        const drill::Row &row;
        QString answer;
        Stopwatch stopwatch;
    };
    std::array<Pasted, 2> sides{{
        {drill::Rows[1], QString::fromLatin1(RandomDigits(Digits, "0123456789", 1)), {}},
        {drill::Rows[3], QString::fromLatin1(RandomDigits(Digits, "0123456789abcdef", 2)), {}},
    }};
    QClipboard *clipboard = QApplication::clipboard();
    for (auto _ : state) {
        const auto start = Clock::now();
        for (Pasted &side : sides) {
            auto *box = window->findChild<QLineEdit *>(QString::fromLatin1(side.row.answer));
            auto *button = window->findChild<QPushButton *>(QString::fromLatin1(side.row.button));
            box->clear();
            clipboard->setText(side.answer);
            QCoreApplication::processEvents();
            side.stopwatch.Time([&] {
                box->paste();
                button->click();
                window->repaint();
            });
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    Report(state, sides[0].stopwatch, sides[1].stopwatch.Seconds());
}
BENCHMARK(BM_PastedDecimalBesideHex)->UseManualTime()->Unit(benchmark::kMillisecond);

class PaintWatch final : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

void ShowUntilPainted(QWidget &widget)
{
    PaintWatch watch;
    widget.installEventFilter(&watch);
    widget.show();
    while (!watch.painted)
        QCoreApplication::processEvents();
}

std::unique_ptr<QWidget> MakeWindow()
{
    return std::make_unique<TForm1>();
}

std::unique_ptr<QWidget> MakeBare(BareForm::Labels labels = BareForm::Labels::Sized)
{
    return std::make_unique<BareForm>(controlDescriptions, windowFont, windowSize, labels);
}

// From construction to the first paint: the window, then the bare widgets
// with labels fitted to their texts as the window's must be; the ratio
// against bare widgets that keep the sizes they are given is "unsized".
void BM_StartUpBesideBare(benchmark::State &state)
{
    // Paints still owed to the windows that other benchmarks changed would
    // otherwise be paid inside the first round.
    QCoreApplication::processEvents();
    Stopwatch windowStart;
    Stopwatch bareStart;
    Stopwatch unsizedStart;
    for (auto _ : state) {
        const auto start = Clock::now();
        windowStart.Time([] { ShowUntilPainted(*MakeWindow()); });
        bareStart.Time([] { ShowUntilPainted(*MakeBare()); });
        unsizedStart.Time([] { ShowUntilPainted(*MakeBare(BareForm::Labels::AsDescribed)); });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    Report(state, windowStart, bareStart.Seconds());
    state.counters["unsized_ratio"] = windowStart.Seconds() / unsizedStart.Seconds();
}
BENCHMARK(BM_StartUpBesideBare)->UseManualTime()->Unit(benchmark::kMicrosecond);

constexpr const char *PeakRssFlag = "--peak-rss=";
constexpr const char *ControlsVariable = "NUMBER_SYSTEMS_BENCH_CONTROLS";

long PeakRssOfChild(const char *kind)
{
    const std::string command =
        QCoreApplication::applicationFilePath().toStdString() + " " + PeakRssFlag + kind;
    FILE *child = popen(command.c_str(), "r");
    long kib = -1;
    if (child) {
        if (std::fscanf(child, "%ld", &kib) != 1)
            kib = -1;
        pclose(child);
    }
    return kib;
}

// Each figure comes from a fresh process of this same program, so that both
// carry the same libraries and differ only in the window they show.
void BM_PeakRssBesideBare(benchmark::State &state)
{
    long windowKib = 0;
    long bareKib = 0;
    for (auto _ : state) {
        windowKib = PeakRssOfChild("window");
        bareKib = PeakRssOfChild("bare");
    }
    state.counters["window_KiB"] = static_cast<double>(windowKib);
    state.counters["bare_KiB"] = static_cast<double>(bareKib);
    state.counters["ratio"] = bareKib > 0 ? static_cast<double>(windowKib) / static_cast<double>(bareKib) : 0;
}
BENCHMARK(BM_PeakRssBesideBare)->Iterations(1)->Unit(benchmark::kMillisecond);

int ReportPeakRss(const std::string &kind)
{
    if (kind != "window")
        controlDescriptions = DecodeControls(qgetenv(ControlsVariable), windowFont, windowSize);
    const std::unique_ptr<QWidget> widget = kind == "window" ? MakeWindow() : MakeBare();
    ShowUntilPainted(*widget);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
    return 0;
}

// Shows the medians of the repetitions and keeps each counter's median.
class RatioReporter final : public benchmark::ConsoleReporter
{
public:
    RatioReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        std::vector<Run> shown;
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            shown.push_back(run);
            // With repetitions the median comes last and overrides the single rounds.
            for (const auto &[name, counter] : run.counters)
                counters[run.run_name.function_name + "/" + run.run_name.args + ":" + name] = counter.value;
        }
        ConsoleReporter::ReportRuns(shown);
    }

    std::optional<double> Counter(const std::string &key) const
    {
        const auto found = counters.find(key);
        return found == counters.end() ? std::nullopt : std::optional(found->second);
    }

private:
    std::map<std::string, double> counters;
};

// A figure without a target is shown for comparison only.
void PrintFigure(const std::string &figure, std::optional<double> value, std::optional<double> target,
                 const char *unit = "")
{
    if (!value)
        return;
    std::printf("%-56s %10.3f%s", figure.c_str(), *value, unit);
    if (target)
        std::printf("  target <= %g%s  %s", *target, unit, *value <= *target ? "holds" : "MISSED");
    std::printf("\n");
}

void PrintFigures(const RatioReporter &report)
{
    std::printf("\nFigures of this run (medians of the repetitions):\n");
    for (const char *expansion : {"HexToBits", "OctToBits", "BinToBits", "DecToBits"}) {
        // Decimal conversion is not linear: GMP's best grows by about 20 over ten times the digits.
        const double target = std::string_view(expansion) == "DecToBits" ? 100 : 12;
        for (const char *perLevel : {"5", "15"}) {
            PrintFigure(std::string(expansion) + ", " + perLevel + "L digits, L=10000 / L=1000",
                        report.Counter(std::string("BM_ExpansionScaling/") + expansion + "/" + perLevel + ":ratio"),
                        target);
        }
    }
    for (const int digits : {5, 15, 50, 150, 500, 5000, 50000, 100000, 1000000}) {
        PrintFigure("DecToBits / GMP, " + std::to_string(digits) + " digits",
                    report.Counter("BM_DecToBitsBesideGmp/" + std::to_string(digits) + ":ratio"), 1.2);
    }
    if (const auto us = report.Counter("BM_DecToBitsBesideGmp/50000:us"))
        PrintFigure("DecToBits, 50000 digits", *us / 1000, 50, " ms");
    // How DecToBits grows from 100,000 to 1,000,000 digits, against how GMP's
    // own conversion grows over the same lengths.
    const auto growth = [&](const char *counter) -> std::optional<double> {
        const auto longer = report.Counter(std::string("BM_DecToBitsBesideGmp/1000000:") + counter);
        const auto shorter = report.Counter(std::string("BM_DecToBitsBesideGmp/100000:") + counter);
        if (!longer || !shorter || *shorter <= 0)
            return std::nullopt;
        return *longer / *shorter;
    };
    PrintFigure("GMP, 1000000 / 100000 digits", growth("reference_us"), std::nullopt);
    if (const auto drillGrowth = growth("us"), gmpGrowth = growth("reference_us"); drillGrowth && gmpGrowth)
        PrintFigure("DecToBits, 1000000 / 100000 digits, / GMP's growth", *drillGrowth / *gmpGrowth, 1.2);
    PrintFigure("Pasted 1000000-digit check, decimal row / hexadecimal row",
                report.Counter("BM_PastedDecimalBesideHex/:ratio"), 1.5);
    for (const int level : Levels) {
        PrintFigure("Deal on the window / floor, L=" + std::to_string(level),
                    report.Counter("BM_DealBesideFloor/" + std::to_string(level) + ":ratio"), 1.2);
    }
    for (const int row : {0, 1}) {
        for (const int level : Levels) {
            const std::string key = "row:" + std::to_string(row) + "/L:" + std::to_string(level);
            PrintFigure("Check of row " + std::to_string(row + 1) + " on the window / floor, L=" + std::to_string(level),
                        report.Counter("BM_CheckBesideFloor/" + key + ":ratio"), 1.2);
        }
    }
    const auto quotient = [](std::optional<double> a, std::optional<double> b) -> std::optional<double> {
        if (!a || !b || *b <= 0)
            return std::nullopt;
        return *a / *b;
    };
    PrintFigure("Deal on the window, L=10000 / L=1000",
                quotient(report.Counter("BM_DealBesideFloor/10000:us"), report.Counter("BM_DealBesideFloor/1000:us")),
                12);
    PrintFigure("Check of row 1 on the window, L=10000 / L=1000",
                quotient(report.Counter("BM_CheckBesideFloor/row:0/L:10000:us"),
                         report.Counter("BM_CheckBesideFloor/row:0/L:1000:us")),
                12);
    PrintFigure("Start-up to first paint, window / bare widgets", report.Counter("BM_StartUpBesideBare/:ratio"), 1.1);
    PrintFigure("  the same, bare labels keeping the layout's sizes",
                report.Counter("BM_StartUpBesideBare/:unsized_ratio"), std::nullopt);
    PrintFigure("Peak resident memory, window / bare widgets", report.Counter("BM_PeakRssBesideBare/:ratio"), 1.1);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    if (argc == 2 && std::string_view(argv[1]).starts_with(PeakRssFlag))
        return ReportPeakRss(std::string(argv[1] + std::strlen(PeakRssFlag)));
    {
        TForm1 model;
        controlDescriptions = DescribeControls(model);
        windowFont = model.font();
        windowSize = model.size();
    }
    qputenv(ControlsVariable, EncodeControls(controlDescriptions, windowFont, windowSize));

    TForm1 form;
    BareForm reference(controlDescriptions, windowFont, windowSize);
    form.show();
    reference.show();
    window = &form;
    bare = &reference;

    std::vector<char *> arguments{argv[0]};
    std::string repetitions = "--benchmark_repetitions=5";
    std::string minTime = "--benchmark_min_time=0.2";
    for (std::string *flag : {&repetitions, &minTime})
        arguments.push_back(flag->data());
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    RatioReporter report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    PrintFigures(report);
    return 0;
}
