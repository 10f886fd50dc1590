#include "BareForm.h"
#include "Bits.h"
#include "Drill.h"
#include "MemoryBoard.h"
#include "Random.h"
#include "Unit1.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>
#include <gmp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

std::string RandomDigits(std::size_t count, std::string_view alphabet, unsigned seed)
{
    std::mt19937 engine(seed);
    std::uniform_int_distribution<std::size_t> digit(0, alphabet.size() - 1);
    std::string text(count, '0');
    for (char &c : text)
        c = alphabet[digit(engine)];
    return text;
}

void ExerciseLengths(benchmark::internal::Benchmark *benchmark)
{
    for (const int level : Levels) {
        benchmark->Arg(5 * level);
        benchmark->Arg(15 * level);
    }
    benchmark->Unit(benchmark::kMicrosecond);
}

void PerLevel(benchmark::internal::Benchmark *benchmark)
{
    for (const int level : Levels)
        benchmark->Arg(level);
    benchmark->Unit(benchmark::kMicrosecond);
}

void BM_Expansion(benchmark::State &state, drill::Expansion expand, std::string_view alphabet)
{
    const std::string text = RandomDigits(static_cast<std::size_t>(state.range(0)), alphabet, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(expand(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BM_Expansion, HexToBits, drill::HexToBits, "0123456789abcdef")->Apply(ExerciseLengths);
BENCHMARK_CAPTURE(BM_Expansion, OctToBits, drill::OctToBits, "01234567")->Apply(ExerciseLengths);
BENCHMARK_CAPTURE(BM_Expansion, BinToBits, drill::BinToBits, "01")->Apply(ExerciseLengths);
BENCHMARK_CAPTURE(BM_Expansion, DecToBits, drill::DecToBits, "0123456789")->Apply(ExerciseLengths);

// The same conversion as DecToBits, by GMP: decimal text in, bit string out.
void BM_GmpDecToBits(benchmark::State &state)
{
    const std::string text = RandomDigits(static_cast<std::size_t>(state.range(0)), "0123456789", 1);
    void (*release)(void *, std::size_t) = nullptr;
    mp_get_memory_functions(nullptr, nullptr, &release);
    mpz_t value;
    mpz_init(value);
    for (auto _ : state) {
        mpz_set_str(value, text.c_str(), 10);
        char *bits = mpz_get_str(nullptr, 2, value);
        benchmark::DoNotOptimize(bits);
        release(bits, std::strlen(bits) + 1);
    }
    mpz_clear(value);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GmpDecToBits)->Apply(ExerciseLengths);

// A level is reached the way a learner reaches it: by an advance.
void ReachLevel(drill::Board &board, drill::Drill &drill, int level)
{
    if (level == 1) {
        drill.FormCreate();
        return;
    }
    board.ReplaceText(drill::LevelLabel, std::to_string(level - 1));
    for (const std::string_view button : drill::MarkButtons)
        board.ReplaceText(button, std::string(drill::MarkOk));
    drill.Button9Click();
}

void BM_WindowDeal(benchmark::State &state)
{
    drill::EngineRandom random(1);
    drill::Drill drill(*window, random);
    ReachLevel(*window, drill, static_cast<int>(state.range(0)));
    for (auto _ : state)
        drill.Deal();
}
BENCHMARK(BM_WindowDeal)->Apply(PerLevel);

void BM_MemoryDeal(benchmark::State &state)
{
    drill::MemoryBoard board;
    drill::EngineRandom random(1);
    drill::Drill drill(board, random);
    ReachLevel(board, drill, static_cast<int>(state.range(0)));
    for (auto _ : state)
        drill.Deal();
}
BENCHMARK(BM_MemoryDeal)->Apply(PerLevel);

// What any window must do for a deal: give nine labels their new texts and
// sizes. Two deals alternate, as a label keeps an unchanged text for free.
void BM_BareDealLabels(benchmark::State &state)
{
    drill::MemoryBoard board;
    drill::EngineRandom random(1);
    drill::Drill drill(board, random);
    ReachLevel(board, drill, static_cast<int>(state.range(0)));
    std::vector<QLabel *> labels;
    std::array<std::vector<QString>, 2> deals;
    for (auto &deal : deals) {
        drill.Deal();
        for (const drill::Row &row : drill::Rows)
            deal.push_back(QString::fromStdString(board.ReadText(row.exercise)));
    }
    for (const drill::Row &row : drill::Rows)
        labels.push_back(bare->findChild<QLabel *>(QString::fromUtf8(row.exercise.data(), row.exercise.size())));
    std::size_t turn = 0;
    for (auto _ : state) {
        const std::vector<QString> &deal = deals[turn++ % 2];
        for (std::size_t i = 0; i < labels.size(); ++i) {
            labels[i]->setText(deal[i]);
            labels[i]->adjustSize();
        }
    }
}
BENCHMARK(BM_BareDealLabels)->Apply(PerLevel);

struct CheckTexts
{
    std::string exercise;
    std::string answer;
    QString exerciseBits;
    QString answerBits;
};

constexpr std::array<void (drill::Drill::*)(), 2> RowClicks{&drill::Drill::Button1Click, &drill::Drill::Button2Click};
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
        texts.exerciseBits = QString::fromLatin1(mpz_get_str(buffer.data(), 2, value));
        texts.answerBits = texts.exerciseBits;
        buffer.resize(mpz_sizeinbase(value, AnswerBases[row]) + 2);
        texts.answer = mpz_get_str(buffer.data(), AnswerBases[row], value);
        mpz_clear(value);
    }
    return alternatives;
}

using Clock = std::chrono::steady_clock;

void TimeCheck(benchmark::State &state, drill::Board &board, std::size_t row)
{
    const drill::Row &checked = drill::Rows[row];
    const auto alternatives = CheckAlternatives(static_cast<int>(state.range(0)), row);
    drill::EngineRandom random(1);
    drill::Drill drill(board, random);
    std::size_t turn = 0;
    for (auto _ : state) {
        const CheckTexts &texts = alternatives[turn++ % 2];
        board.ReplaceText(checked.exercise, texts.exercise);
        board.ReplaceText(checked.answer, texts.answer);
        board.ReplaceText(checked.button, std::string(drill::MarkNone));
        const auto start = Clock::now();
        (drill.*RowClicks[row])();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

void BM_WindowCheck(benchmark::State &state, std::size_t row)
{
    TimeCheck(state, *window, row);
}

void BM_MemoryCheck(benchmark::State &state, std::size_t row)
{
    drill::MemoryBoard board;
    TimeCheck(state, board, row);
}

// What any window must do for a check: read the answer box and replace the
// two result labels and the mark.
void BM_BareCheckWidgets(benchmark::State &state, std::size_t row)
{
    const drill::Row &checked = drill::Rows[row];
    const auto alternatives = CheckAlternatives(static_cast<int>(state.range(0)), row);
    const auto find = [](std::string_view name) {
        return bare->findChild<QWidget *>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    };
    auto *box = static_cast<QLineEdit *>(find(checked.answer));
    auto *button = static_cast<QPushButton *>(find(checked.button));
    auto *exerciseBits = static_cast<QLabel *>(find(drill::ExerciseBitsLabel));
    auto *answerBits = static_cast<QLabel *>(find(drill::AnswerBitsLabel));
    const QString ok = QStringLiteral("OK");
    const QString none = QStringLiteral("None");
    std::size_t turn = 0;
    for (auto _ : state) {
        const CheckTexts &texts = alternatives[turn++ % 2];
        box->setText(QString::fromStdString(texts.answer));
        button->setText(none);
        const auto start = Clock::now();
        benchmark::DoNotOptimize(box->text());
        exerciseBits->setText(texts.exerciseBits);
        exerciseBits->adjustSize();
        answerBits->setText(texts.answerBits);
        answerBits->adjustSize();
        button->setText(ok);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

#define CHECK_BENCHMARKS(row, name)                                                              \
    BENCHMARK_CAPTURE(BM_WindowCheck, name, row)->Apply(PerLevel)->UseManualTime();             \
    BENCHMARK_CAPTURE(BM_MemoryCheck, name, row)->Apply(PerLevel)->UseManualTime();             \
    BENCHMARK_CAPTURE(BM_BareCheckWidgets, name, row)->Apply(PerLevel)->UseManualTime();
CHECK_BENCHMARKS(0, row1)
CHECK_BENCHMARKS(1, row2)
#undef CHECK_BENCHMARKS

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

template<class Make>
void ShowUntilPainted(Make make)
{
    const std::unique_ptr<QWidget> widget = make();
    PaintWatch watch;
    widget->installEventFilter(&watch);
    widget->show();
    while (!watch.painted)
        QCoreApplication::processEvents();
}

std::unique_ptr<QWidget> MakeWindow()
{
    return std::make_unique<TForm1>();
}

std::unique_ptr<QWidget> MakeBare()
{
    return std::make_unique<BareForm>(controlDescriptions, windowFont);
}

void BM_StartWindow(benchmark::State &state)
{
    for (auto _ : state)
        ShowUntilPainted(MakeWindow);
}
BENCHMARK(BM_StartWindow)->Unit(benchmark::kMicrosecond);

void BM_StartBare(benchmark::State &state)
{
    for (auto _ : state)
        ShowUntilPainted(MakeBare);
}
BENCHMARK(BM_StartBare)->Unit(benchmark::kMicrosecond);

std::unique_ptr<QWidget> MakeBareUnsized()
{
    return std::make_unique<BareForm>(controlDescriptions, windowFont, BareForm::Labels::AsDescribed);
}

void BM_StartBareUnsized(benchmark::State &state)
{
    for (auto _ : state)
        ShowUntilPainted(MakeBareUnsized);
}
BENCHMARK(BM_StartBareUnsized)->Unit(benchmark::kMicrosecond);

constexpr const char *PeakRssFlag = "--peak-rss=";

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
void BM_PeakRss(benchmark::State &state)
{
    long windowKib = 0;
    long bareKib = 0;
    for (auto _ : state) {
        windowKib = PeakRssOfChild("window");
        bareKib = PeakRssOfChild("bare");
    }
    state.counters["window_KiB"] = static_cast<double>(windowKib);
    state.counters["bare_KiB"] = static_cast<double>(bareKib);
}
BENCHMARK(BM_PeakRss)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr const char *ControlsVariable = "NUMBER_SYSTEMS_BENCH_CONTROLS";

int ReportPeakRss(const std::string &kind)
{
    if (kind != "window")
        controlDescriptions = DecodeControls(qgetenv(ControlsVariable), windowFont);
    const std::unique_ptr<QWidget> widget = kind == "window" ? MakeWindow() : MakeBare();
    PaintWatch watch;
    widget->installEventFilter(&watch);
    widget->show();
    while (!watch.painted)
        QCoreApplication::processEvents();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
    return 0;
}

// Collects each benchmark's median time (microseconds) and counters, to set
// figures of the same run side by side.
class RatioReporter final : public benchmark::ConsoleReporter
{
public:
    RatioReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median)
                continue;
            const std::string key = run.run_name.function_name + "/" + run.run_name.args;
            const double micros = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
            if (median || !times.count(key))
                times[key] = micros;
            for (const auto &[name, counter] : run.counters)
                counters[key + ":" + name] = counter.value;
        }
    }

    std::optional<double> Time(const std::string &key) const
    {
        const auto found = times.find(key);
        return found == times.end() ? std::nullopt : std::optional(found->second);
    }

    std::optional<double> Counter(const std::string &key) const
    {
        const auto found = counters.find(key);
        return found == counters.end() ? std::nullopt : std::optional(found->second);
    }

private:
    std::map<std::string, double> times;
    std::map<std::string, double> counters;
};

void PrintRatio(const std::string &figure, std::optional<double> value, double target, const char *unit = "")
{
    if (!value)
        return;
    std::printf("%-58s %10.3f%s  target <= %g%s  %s\n", figure.c_str(), *value, unit, target, unit,
                *value <= target ? "holds" : "MISSED");
}

std::optional<double> Quotient(std::optional<double> a, std::optional<double> b)
{
    if (!a || !b || *b <= 0)
        return std::nullopt;
    return *a / *b;
}

std::optional<double> Sum(std::optional<double> a, std::optional<double> b)
{
    if (!a || !b)
        return std::nullopt;
    return *a + *b;
}

void PrintRatios(const RatioReporter &report)
{
    std::printf("\nRatios measured side by side in this run (medians):\n");
    for (const char *expansion : {"HexToBits", "OctToBits", "BinToBits", "DecToBits"}) {
        for (const int digits : {5, 15}) {
            const std::string base = std::string("BM_Expansion/") + expansion + "/";
            PrintRatio(std::string(expansion) + " " + std::to_string(digits) + "L digits, L=10000 / L=1000",
                       Quotient(report.Time(base + std::to_string(digits * 10000)),
                                report.Time(base + std::to_string(digits * 1000))),
                       std::string_view(expansion) == "DecToBits" ? 100.0 : 12.0);
        }
    }
    for (const int digits : {5, 15, 50, 150, 500}) {
        PrintRatio("DecToBits / GMP, " + std::to_string(digits) + " digits",
                   Quotient(report.Time("BM_Expansion/DecToBits/" + std::to_string(digits)),
                            report.Time("BM_GmpDecToBits/" + std::to_string(digits))),
                   3.0);
    }
    const auto decimal50k = report.Time("BM_Expansion/DecToBits/50000");
    PrintRatio("DecToBits, 50000 digits", decimal50k ? std::optional(*decimal50k / 1000) : std::nullopt, 50.0,
               " ms");
    for (const int level : Levels) {
        const std::string l = std::to_string(level);
        PrintRatio("Deal on the window / floor, L=" + l,
                   Quotient(report.Time("BM_WindowDeal/" + l),
                            Sum(report.Time("BM_MemoryDeal/" + l), report.Time("BM_BareDealLabels/" + l))),
                   1.2);
    }
    for (const char *row : {"row1", "row2"}) {
        for (const int level : Levels) {
            const std::string key = std::string(row) + "/" + std::to_string(level);
            PrintRatio(std::string("Check of ") + row + " on the window / floor, L=" + std::to_string(level),
                       Quotient(report.Time("BM_WindowCheck/" + key),
                                Sum(report.Time("BM_MemoryCheck/" + key), report.Time("BM_BareCheckWidgets/" + key))),
                       1.2);
        }
    }
    PrintRatio("Deal on the window, L=10000 / L=1000",
               Quotient(report.Time("BM_WindowDeal/10000"), report.Time("BM_WindowDeal/1000")), 12.0);
    PrintRatio("Check of row1 on the window, L=10000 / L=1000",
               Quotient(report.Time("BM_WindowCheck/row1/10000"), report.Time("BM_WindowCheck/row1/1000")), 12.0);
    PrintRatio("Start-up to first paint, window / bare widgets",
               Quotient(report.Time("BM_StartWindow/"), report.Time("BM_StartBare/")), 1.10);
    PrintRatio("Start-up to first paint, window / bare, labels unsized",
               Quotient(report.Time("BM_StartWindow/"), report.Time("BM_StartBareUnsized/")), 1.10);
    PrintRatio("Peak resident memory, window / bare widgets",
               Quotient(report.Counter("BM_PeakRss/:window_KiB"), report.Counter("BM_PeakRss/:bare_KiB")), 1.10);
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
    }
    qputenv(ControlsVariable, EncodeControls(controlDescriptions, windowFont));

    TForm1 form;
    BareForm reference(controlDescriptions, windowFont);
    form.show();
    reference.show();
    window = &form;
    bare = &reference;

    // Repeated, interleaved rounds keep a noisy machine's drift out of the ratios.
    std::vector<char *> arguments{argv[0]};
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::string minTime = "--benchmark_min_time=0.05";
    for (std::string *flag : {&repetitions, &interleave, &aggregates, &minTime})
        arguments.push_back(flag->data());
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    RatioReporter report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    PrintRatios(report);
    return 0;
}
