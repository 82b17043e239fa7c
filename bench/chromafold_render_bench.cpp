// The CPU mesh renderer: a 4 x 4 lattice surface and each effect pass on its own, at 1920 x 1080
// and 3840 x 2160, in megapixels per second. Rows run on all cores, so times are wall-clock.
//
// Peak memory of a full render: build/bench/chromafold_render_bench --benchmark_filter=AllEffects/3840
// under /usr/bin/time -v.
#include "Chromafold/MeshRenderer.h"

#include <benchmark/benchmark.h>
#include <map>
#include <string>

namespace {

MeshDocument latticeDocument() {
    const char* colors[] = {"#1d3b8f", "#5b2a86", "#e0457b", "#ff9f1c", "#1b9aaa", "#f2f2f2",
                            "#ffbf69", "#cb997e", "#0b132b", "#2ec4b6", "#8338ec", "#3a86ff",
                            "#06d6a0", "#118ab2", "#ef476f", "#ffd166"};
    MeshDocument document;
    document.rows = 4;
    document.cols = 4;
    document.blend = MeshBlend::oklab;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // A little off the regular grid, as presets are.
            const double wobble = ((r * 4 + c) % 3 - 1) * 0.04;
            document.nodes.push_back({c / 3.0 + (c % 3 ? wobble : 0), r / 3.0 + (r % 3 ? -wobble : 0),
                                      RGB::fromHex(colors[r * 4 + c]), std::nullopt});
        }
    }
    document.backdrop = LinearBackdrop{30, {{0, RGB::fromHex("#101020")}, {1, RGB::fromHex("#303050")}}};
    return document;
}

std::map<std::string, MeshEffect> effects() {
    StudioEffects patterned;
    patterned.patternType = StudioPattern::hex;
    patterned.vignette = 0.4;
    patterned.backdropGlows = {{0.2, 0.8, 0.3, 0.7, "#ffd166"},
                               {0.8, 0.2, 0.4, 0.5, "#06d6a0"},
                               {0.5, 0.5, 0.2, 0.4, "#ef476f"},
                               {0.9, 0.9, 0.3, 0.6, "#3a86ff"}};
    GlassEffect strips;
    strips.angle = 15;
    GlassEffect grid;
    grid.shape = GlassEffect::Shape::grid;
    grid.cells = 8;
    GlassEffect dispersedFrost = grid;
    dispersedFrost.aberration = 1;
    dispersedFrost.frost = 0.5;
    return {
        {"Studio", StudioEffects{}},
        {"StudioPatternGlows", patterned},
        {"ChromaticAberration", ChromaticAberration{20}},
        {"FilmGrain", FilmGrain{0.5, 1.5}},
        {"ExposureContrast", ExposureContrast{0.3, 0.2}},
        {"ColorBalance", ColorBalance{0.1, -0.1, 0.05}},
        {"GlassStrips", strips},
        {"GlassGrid", grid},
        {"GlassDispersedFrost", dispersedFrost},
        {"Watercolor", Watercolor{0.5, 1, 0.5}},
        {"ProgressiveBlur", ProgressiveBlur{{0.5, 0}, {0.5, 1}, 0, 64, 1}},
    };
}

void setRate(benchmark::State& state) {
    state.counters["MP/s"] = benchmark::Counter(double(state.range(0)) * double(state.range(1)) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Surface4x4(benchmark::State& state) {
    const MeshDocument document = latticeDocument();
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeshRenderer::surface(document, state.range(0), state.range(1)));
    }
    setRate(state);
}

void BM_Effect(benchmark::State& state, const MeshEffect& effect) {
    const MeshFrame surface =
        MeshRenderer::surface(latticeDocument(), state.range(0), state.range(1)).value();
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeshRenderer::apply(effect, surface));
    }
    setRate(state);
}

// Surface, every effect kind in turn and the 8-bit image: the heaviest ordinary render.
void BM_AllEffects(benchmark::State& state) {
    MeshDocument document = latticeDocument();
    const std::map<std::string, MeshEffect> all = effects();
    for (const char* name : {"Studio", "ChromaticAberration", "FilmGrain", "ExposureContrast", "ColorBalance",
                             "GlassStrips", "Watercolor", "ProgressiveBlur"}) {
        document.effects.push_back(all.at(name));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeshRenderer::renderImage(document, state.range(0), state.range(1)));
    }
    setRate(state);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
}

const bool registered = [] {
    // The processor time of every thread, so that a loaded machine's wall-clock can be set
    // against the work done; the warm-up keeps the first frame's fresh pages out.
    benchmark::RegisterBenchmark("Surface4x4", BM_Surface4x4)
        ->Apply(sizes)
        ->MeasureProcessCPUTime()
        ->MinWarmUpTime(0.2);
    for (const auto& [name, effect] : effects()) {
        benchmark::RegisterBenchmark(("Effect/" + name).c_str(), BM_Effect, effect)->Apply(sizes);
    }
    benchmark::RegisterBenchmark("AllEffects", BM_AllEffects)->Apply(sizes);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
