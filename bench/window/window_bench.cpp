// How long the window takes over a key when the display holds a huge text,
// against the least any Qt window can take: a bare QLineEdit given the same
// text. The texts are 1 KiB, 64 KiB and 1 MiB long, and 10 MiB for the
// error box (the display has no length limit, so a paste can be that long).
//
//   QT_QPA_PLATFORM=offscreen build/bin/window_bench
//
// Three measures, each the median of its repetitions in this one run:
//   ErrorBox        "=" on a text the decimal reading refuses, until the
//                   error box is shown and painted (the box must appear
//                   within 100 ms whatever the length), and how much the
//                   process grew over all the boxes;
//   PasteEquals     the text set into the display, then "=" with its box
//                   made but not shown, against Bare/SetText: the same
//                   setText on a QLineEdit;
//   Delete          DEL, which writes back the text less its last
//                   character, against Bare/SetTextLessOne.
// At the end the ratios window / bare are printed for each length (goal:
// within 1.2).

#include "window/calc_window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <unistd.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRepetitions = 9;

// The decimal reading refuses the text at its first character.
QString RefusedText(std::int64_t length) {
    return QStringLiteral("x") + QString(static_cast<qsizetype>(length - 1), u'1');
}

// The resident set of this process, in MiB.
double ResidentMiB() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The window as the program shows it, with its error boxes handed to the
// benchmark.
struct Window {
    basecalc::CalcWindow calc{QStringLiteral("basecalc"), [] { return '.'; }};
    QLineEdit* display = calc.findChild<QLineEdit*>(QStringLiteral("red"));

    Window() { calc.show(); }
    QPushButton* Button(const char* name) { return calc.findChild<QPushButton*>(QString::fromLatin1(name)); }
};

void ErrorBox(benchmark::State& state) {
    Window window;
    bool shown = false;
    window.calc.setErrorPresenter([&](QMessageBox& box) {
        box.show();
        box.repaint();
        shown = box.isVisible();
        box.hide();
    });
    // The refused text stays in the display, so it is laid out once.
    window.display->setText(RefusedText(state.range(0)));
    QPushButton* equals = window.Button("ok");
    const double before = ResidentMiB();
    for (auto _ : state) {
        shown = false;
        equals->click();
    }
    if (!shown) state.SkipWithError("no error box was shown");
    // What the boxes left behind in memory.
    state.counters["rss_growth_MiB"] = ResidentMiB() - before;
}

void PasteEquals(benchmark::State& state) {
    Window window;
    window.calc.setErrorPresenter([](QMessageBox&) {});
    const QString text = RefusedText(state.range(0));
    QPushButton* equals = window.Button("ok");
    for (auto _ : state) {
        state.PauseTiming();
        window.display->clear();
        state.ResumeTiming();
        window.display->setText(text);
        equals->click();
    }
}

void Delete(benchmark::State& state) {
    Window window;
    const QString text = RefusedText(state.range(0));
    QPushButton* del = window.Button("Button1");
    for (auto _ : state) {
        state.PauseTiming();
        window.display->setText(text);
        state.ResumeTiming();
        del->click();
    }
    if (window.display->text().size() != text.size() - 1)
        state.SkipWithError("DEL did not write the display");
}

// A QLineEdit as the display is made: no length limit (Qt's default is
// 32767), the same font.
struct BareEdit {
    Window reference;
    QLineEdit edit;
    BareEdit() {
        edit.setMaxLength(reference.display->maxLength());
        edit.setFont(reference.display->font());
        edit.resize(reference.display->size());
        edit.show();
    }
};

void BareSetText(benchmark::State& state) {
    BareEdit bare;
    QLineEdit& edit = bare.edit;
    const QString text = RefusedText(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        edit.clear();
        state.ResumeTiming();
        edit.setText(text);
    }
}

void BareSetTextLessOne(benchmark::State& state) {
    BareEdit bare;
    QLineEdit& edit = bare.edit;
    const QString text = RefusedText(state.range(0));
    const QString lessOne = text.chopped(1);
    for (auto _ : state) {
        state.PauseTiming();
        edit.setText(text);
        state.ResumeTiming();
        edit.setText(lessOne);
    }
}

void Lengths(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20);
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(kRepetitions);
    benchmark->ReportAggregatesOnly(true)->MinTime(0.2);
}

// And a box for a 10 MiB display, whose text the box must still cut to fit.
BENCHMARK(ErrorBox)->Apply(Lengths)->Arg(10 << 20);
BENCHMARK(PasteEquals)->Apply(Lengths);
BENCHMARK(BareSetText)->Apply(Lengths);
BENCHMARK(Delete)->Apply(Lengths);
BENCHMARK(BareSetTextLessOne)->Apply(Lengths);

// The console report, and the medians kept for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                medians_[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        std::printf("\nratios of medians, window / bare QLineEdit (goal: within 1.2):\n");
        for (const int length : {1 << 10, 64 << 10, 1 << 20}) {
            const std::string arg = "/" + std::to_string(length);
            Print("PasteEquals" + arg, "BareSetText" + arg, "paste and =", length);
            Print("Delete" + arg, "BareSetTextLessOne" + arg, "DEL", length);
        }
    }

private:
    void Print(const std::string& window, const std::string& bare, const char* what, int length) const {
        const auto w = medians_.find(window);
        const auto b = medians_.find(bare);
        if (w == medians_.end() || b == medians_.end()) return;
        std::printf("  %-12s %8d chars: %9.3f ms against %9.3f ms, ratio %.2f\n", what, length, w->second,
                    b->second, w->second / b->second);
    }

    std::map<std::string, double> medians_;
};

} // namespace

// The offscreen platform warns of every window it cannot size by hints.
QtMessageHandler standardHandler = nullptr;
void QuietSizeHints(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints"))) return;
    if (standardHandler) standardHandler(type, context, message);
}

int main(int argc, char* argv[]) {
    standardHandler = qInstallMessageHandler(QuietSizeHints);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
