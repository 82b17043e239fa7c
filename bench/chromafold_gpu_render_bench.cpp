// GPU (OpenGL) against CPU render times of the same documents at 1920x1080 and 3840x2160, each
// render read back into an 8-bit image, and the path MeshRenderer::renderImage chooses, with the
// CPU/GPU ratio of each pair and the chosen path against the faster one at the end; and the live
// session's frame costs. Without a display the renderer runs on EGL surfaceless (llvmpipe where
// there is no GPU).
//
// Unless told otherwise each benchmark runs 5 times, the runs of all of them shuffled together, and
// the medians are compared: a software driver's large renders vary by half from one run to the
// next, and one run each said more about the moment than about the paths.
#include "Chromafold/GL/GLMeshRenderer.h"
#include "Chromafold/MeshRenderer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

MeshDocument lattice(std::vector<MeshEffect> effects) {
    MeshDocument document;
    document.rows = 4;
    document.cols = 4;
    document.blend = MeshBlend::lch;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            MeshNode node;
            node.x = c / 3.0;
            node.y = r / 3.0;
            node.color = RGB{0.2 + 0.25 * c, 0.9 - 0.2 * r, 0.3 + 0.15 * ((r + c) % 3)};
            node.handles = MeshHandles{{-0.1, 0.02}, {0.1, -0.02}, {0.02, -0.1}, {-0.02, 0.1}};
            document.nodes.push_back(node);
        }
    }
    document.backdrop = SolidBackdrop{RGB{0.1, 0.1, 0.12}};
    document.effects = std::move(effects);
    return document;
}

GlassEffect glassStrips() {
    GlassEffect glass;
    glass.angle = 20;
    return glass;
}

struct NamedDocument {
    const char* name;
    MeshDocument document;
};

std::vector<NamedDocument> documents() {
    return {
        {"surface", lattice({})},
        {"exposure+balance", lattice({ExposureContrast{0.2, 0.1}, ColorBalance{0.1, 0, -0.1}})},
        {"studio", lattice({StudioEffects{}})},
        {"chromaticAberration", lattice({ChromaticAberration{6}})},
        {"filmGrain", lattice({FilmGrain{0.4, 1.5}})},
        {"glassStrips", lattice({glassStrips()})},
        {"watercolor", lattice({Watercolor{0.5, 1, 0.5}})},
        {"progressiveBlur32", lattice({ProgressiveBlur{{0.5, 0}, {0.5, 1}, 0, 32, 1}})},
        // A preset as the gallery has them: several effects over one surface.
        {"studio+grain+glass+tone",
         lattice({StudioEffects{}, FilmGrain{0.4, 1.5}, glassStrips(), ExposureContrast{0.2, 0.1}})},
    };
}

void gpuRender(benchmark::State& state, const MeshDocument& document, int width, int height) {
    GLMeshRenderer* renderer = GLMeshRenderer::shared();
    if (renderer == nullptr) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    renderer->renderImage(document, width, height); // compiles the passes' programs
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer->renderImage(document, width, height));
    }
}

// The path MeshRenderer::renderImage chooses, the GPU renderer installed.
void chosenRender(benchmark::State& state, const MeshDocument& document, int width, int height) {
    benchmark::DoNotOptimize(MeshRenderer::renderImage(document, width, height)); // as gpuRender warms up
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeshRenderer::renderImage(document, width, height));
    }
}

void cpuRender(benchmark::State& state, const MeshDocument& document, int width, int height) {
    for (auto _ : state) {
        const std::optional<MeshFrame> frame = MeshRenderer::render(document, width, height);
        benchmark::DoNotOptimize(frame->toImage());
    }
}

// One frame of a live session: nothing changed (pack only), the last effect changed (one pass and
// the pack), the surface changed (everything).
void liveFrame(benchmark::State& state, int change, int width, int height) {
    GLMeshRenderer* renderer = GLMeshRenderer::shared();
    if (renderer == nullptr) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    GLMeshRenderer::LiveSession session(*renderer);
    const MeshTextureRef target = renderer->makeTargetTexture(width, height);
    MeshDocument document =
        lattice({ExposureContrast{0.2, 0.1}, FilmGrain{0.3, 1.5}, ColorBalance{0.1, 0, 0}});
    double step = 0;
    const auto nextDocument = [&] {
        step += 0.001;
        if (change == 1) {
            document.effects.back() = ColorBalance{0.1 + step, 0, 0};
        } else if (change == 2) {
            document.nodes[5].x = 0.3 + step;
        }
    };
    // Three frames before timing: the second caches the leading effects, and the first change
    // rebuilds them without the changed one, as the first frame of a slider drag does.
    session.render(document, target);
    session.render(document, target);
    nextDocument();
    session.render(document, target);
    for (auto _ : state) {
        nextDocument();
        if (!session.render(document, target)) {
            state.SkipWithError("frame failed");
            return;
        }
    }
}

// The console's report, keeping each run's time (the median when runs are repeated) by name.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !m_times.contains(run.run_name.str())) {
                m_times[run.run_name.str()] = run.GetAdjustedRealTime();
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_times[run.run_name.str()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // "GPU/<document>/<size>" against "CPU/<document>/<size>"; the path the renderer picks for it
    // (`picks`, by name) and its speed as a share of the faster one's (goal >= 0.95); and the time
    // of the chosen path measured through MeshRenderer::renderImage, the same path run again.
    void printRatios(const std::map<std::string, bool>& picksGpu) const {
        for (const auto& [name, gpu] : m_times) {
            if (name.rfind("GPU/", 0) != 0) {
                continue;
            }
            const auto cpu = m_times.find("CPU/" + name.substr(4));
            const auto chosen = m_times.find("Chosen/" + name.substr(4));
            if (cpu != m_times.end() && gpu > 0) {
                std::printf("%-40s GPU %8.1f ms  CPU %8.1f ms  CPU/GPU %5.2f", name.substr(4).c_str(), gpu,
                            cpu->second, cpu->second / gpu);
                if (const auto pick = picksGpu.find(documentAndSize(name)); pick != picksGpu.end()) {
                    const double picked = pick->second ? gpu : cpu->second;
                    std::printf("  picks %s  chosen's share of the best %5.2f", pick->second ? "GPU" : "CPU",
                                std::min(gpu, cpu->second) / picked);
                }
                if (chosen != m_times.end() && chosen->second > 0) {
                    std::printf("  (chosen run %8.1f ms)", chosen->second);
                }
                std::printf("\n");
            }
        }
    }

private:
    // "GPU/<document>/<size>/real_time" -> "<document>/<size>".
    static std::string documentAndSize(const std::string& name) {
        const std::size_t start = name.find('/') + 1;
        const std::size_t sizeEnd = name.find('/', name.find('/', start) + 1);
        return name.substr(start, sizeEnd == std::string::npos ? std::string::npos : sizeEnd - start);
    }

    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv) {
    // The defaults go first, so the command line's own flags win.
    std::vector<char*> arguments(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.begin() + 1, {repetitions, interleaving, aggregatesOnly});
    int argumentCount = int(arguments.size());
    const std::vector<NamedDocument> all = documents();
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        for (const NamedDocument& entry : all) {
            benchmark::RegisterBenchmark(("GPU/" + std::string(entry.name) + "/" + size).c_str(), gpuRender,
                                         entry.document, width, height)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("CPU/" + std::string(entry.name) + "/" + size).c_str(), cpuRender,
                                         entry.document, width, height)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("Chosen/" + std::string(entry.name) + "/" + size).c_str(),
                                         chosenRender, entry.document, width, height)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
        const char* const changes[] = {"unchanged", "lastEffectChanged", "surfaceChanged"};
        for (int change = 0; change < 3; ++change) {
            benchmark::RegisterBenchmark(("Live/" + std::string(changes[change]) + "/" + size).c_str(),
                                         liveFrame, change, width, height)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    benchmark::Initialize(&argumentCount, arguments.data());
    // The first use: the context, the vertex shader and the pack program.
    const auto started = std::chrono::steady_clock::now();
    GLMeshRenderer::install();
    if (GLMeshRenderer* renderer = GLMeshRenderer::shared()) {
        const auto made = std::chrono::steady_clock::now();
        std::printf("OpenGL through %s: %s, %s; made in %.0f ms\n", qPrintable(renderer->device().api),
                    qPrintable(renderer->device().version), qPrintable(renderer->device().renderer),
                    std::chrono::duration<double, std::milli>(made - started).count());
    }
    // The path one-shot renders take for each document and size, by the name the runs report.
    std::map<std::string, bool> picksGpu;
    if (GLMeshRenderer::shared() != nullptr) {
        for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
            for (const NamedDocument& entry : all) {
                picksGpu[std::string(entry.name) + "/" + std::to_string(width) + "x" +
                         std::to_string(height)] = GLMeshRenderer::choosesGpu(entry.document, width, height);
            }
        }
    }
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(picksGpu);
    benchmark::Shutdown();
    return 0;
}
