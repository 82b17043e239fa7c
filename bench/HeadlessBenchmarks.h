#pragma once

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Runs the registered benchmarks in a Qt application without a display, with a data and settings
// home of its own that goes when they end.
inline int runHeadlessBenchmarks(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
