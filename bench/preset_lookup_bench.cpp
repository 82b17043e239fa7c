// What finding one background preset costs: reading the whole shipped library (every scene parsed)
// against the index that reads only the scenes a lookup needs, for the default preset (what a
// command and the editor's first frame ask for) and for one named preset. Ends with the ratios.
#include "Backgrounds/BackgroundLibrary.h"
#include "Backgrounds/ColorFlowLibrary.h"
#include "Backgrounds/PresetIndex.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

// The static is filled on the first call and shared afterwards, so the file is read once per
// process. If the resource cannot be opened, the text is empty and stays so for every later call.
QByteArray libraryText() {
    static const QByteArray text = [] {
        QFile file(ColorFlowLibrary::resourcePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return text;
}

const QString namedPreset = QStringLiteral("colorflow:041");

std::map<std::string, double>& microseconds() {
    static std::map<std::string, double> times;
    return times;
}

// The text is fetched before the loop, which keeps reading the file out of the timed span.
// Whatever the lookup builds from that text is paid for again on each iteration.
template <typename Lookup> void timeLookup(benchmark::State& state, const char* name, Lookup lookup) {
    const QByteArray text = libraryText();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(lookup(text));
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    // Google Benchmark may run a function several times while it settles the iteration count;
    // assigning instead of adding keeps only the last run's mean. For example, 500 iterations
    // taking 1,000,000 us in total store 2000.
    microseconds()[name] = total / double(state.iterations());
}

void BM_WholeLibrary_Default(benchmark::State& state) {
    timeLookup(state, "whole library, default", [](const QByteArray& text) {
        // The lambda returns by value, so the rows are copied out before the temporary library is
        // destroyed.
        return BackgroundLibrary(ColorFlowLibrary::presetsFromJson(text)).defaultPreset().document.rows;
    });
}
// The unit affects only the benchmark library's own report; the map stays in microseconds.
BENCHMARK(BM_WholeLibrary_Default)->Unit(benchmark::kMillisecond);

void BM_Index_Default(benchmark::State& state) {
    timeLookup(state, "index, default",
               [](const QByteArray& text) { return PresetIndex(text).defaultPreset().document.rows; });
}
BENCHMARK(BM_Index_Default)->Unit(benchmark::kMillisecond);

void BM_WholeLibrary_Named(benchmark::State& state) {
    timeLookup(state, "whole library, named", [](const QByteArray& text) {
        return BackgroundLibrary(ColorFlowLibrary::presetsFromJson(text)).presetWithID(namedPreset) !=
               nullptr;
    });
}
BENCHMARK(BM_WholeLibrary_Named)->Unit(benchmark::kMillisecond);

void BM_Index_Named(benchmark::State& state) {
    timeLookup(state, "index, named",
               [](const QByteArray& text) { return PresetIndex(text).presetWithID(namedPreset) != nullptr; });
}
BENCHMARK(BM_Index_Named)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const std::map<std::string, double>& t = microseconds();
    std::printf("\nOne preset from the %lld-byte library, mean per lookup:\n",
                static_cast<long long>(libraryText().size()));
    for (const char* kind : {"default", "named"}) {
        // These keys must match the names given to timeLookup letter for letter, or the row is
        // silently left out.
        const std::string whole = std::string("whole library, ") + kind;
        const std::string index = std::string("index, ") + kind;
        // A benchmark filter can leave either side unmeasured, and at() would throw on a missing
        // key. The ratio is index over whole: 200 us against 8000 us prints 0.025.
        if (t.count(whole) && t.count(index) && t.at(whole) > 0)
            std::printf("%-8s whole library %8.0f us | index %7.0f us | ratio %.3f\n", kind, t.at(whole),
                        t.at(index), t.at(index) / t.at(whole));
    }
    return 0;
}
