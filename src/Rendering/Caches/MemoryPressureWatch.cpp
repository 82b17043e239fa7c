#include "Rendering/Caches/MemoryPressureWatch.h"

#include "Backgrounds/BackgroundRenderCache.h"
#include "Backgrounds/BlurredBackdropCache.h"
#include "Backgrounds/GalleryBackground.h"
#include "Backgrounds/PresetBackground.h"
#include "Chromafold/GL/DriverPages.h"
#include "Chromafold/GL/GLMeshRenderer.h"
#include "Chromafold/MeshFrame.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/Element/CroppedPictureCache.h"
#include "Platform/FreedMemoryReturn.h"
#include "Rendering/Caches/ArrowBoundsCache.h"
#include "Rendering/Caches/ArrowRenderCache.h"
#include "Rendering/Caches/GlassBackdropCache.h"
#include "Rendering/Caches/HighlightPathCache.h"
#include "Rendering/Caches/NoteTextLayoutCache.h"
#include "Rendering/Caches/RedactionRenderCache.h"
#include "Rendering/Caches/ShadowCache.h"
#include "Rendering/Caches/ShrunkPictureCache.h"

#include <QGuiApplication>
#include <QPixmapCache>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace {

// Never makes the renderer: one that does not exist holds no textures.
void purgeGpuTexturePool() {
    if (GLMeshRenderer::isSharedMade()) {
        if (GLMeshRenderer* gpu = GLMeshRenderer::shared()) {
            gpu->purgeTexturePool();
        }
    }
}

} // namespace

MemoryPressureWatch& MemoryPressureWatch::shared() {
    // Lives as long as the process.
    static MemoryPressureWatch* const watch = new MemoryPressureWatch;
    return *watch;
}

MemoryPressureWatch::MemoryPressureWatch(QObject* parent)
    : QObject(parent), m_readPressure([] { return readMemoryPressure().level(); }) {
    m_idleCleanup.setSingleShot(true);
    m_idleCleanup.setInterval(idleDelay);
    connect(&m_idleCleanup, &QTimer::timeout, this, &MemoryPressureWatch::runIdleCleanup);
    m_poll.setInterval(pollInterval);
    connect(&m_poll, &QTimer::timeout, this, &MemoryPressureWatch::checkPressure);
}

void MemoryPressureWatch::start(CanvasDocument* document, const ViewTimerFactory& timers) {
    m_document = document;
    if (!m_afterWork) {
        m_afterWork = std::make_unique<IdleMemoryRelease>(
            [this] {
                return m_worksUnderWay > 0 ||
                       (m_document && m_document->backgroundAdjustmentPreview().isActive());
            },
            [this] { releaseAfterWork(); }, timers);
    }
    followWork(document);
    if (m_started) {
        return;
    }
    m_started = true;
    // Pictures and render buffers (a background as shown, a frame of floats) are a megabyte or
    // more: each comes from the system and goes straight back, whichever thread made it.
    mapBlocksApartFrom(1024 * 1024);
    m_poll.start();
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive) {
                        m_idleCleanup.stop();
                    } else {
                        scheduleIdleCleanup();
                    }
                });
    }
}

void MemoryPressureWatch::followWork(CanvasDocument* document) {
    for (const QMetaObject::Connection& connection : m_workConnections) {
        disconnect(connection);
    }
    m_workConnections.clear();
    if (document == nullptr) {
        return;
    }
    const auto note = [this] { noteWork(); };
    m_workConnections = {
        connect(document, &CanvasDocument::elementsChanged, this, [this] { noteWork(true); }),
        connect(document, &CanvasDocument::settingsChanged, this, note),
        connect(document, &CanvasDocument::zoomChanged, this, note),
        connect(document, &CanvasDocument::viewportChanged, this, note),
        connect(&document->backgroundAdjustmentPreview(), &BackgroundAdjustmentPreview::changes, this, note),
    };
}

void MemoryPressureWatch::noteWork(bool repeats) {
    if (!m_afterWork) {
        return;
    }
    m_afterWork->noteWork(repeats);
    // What the paints after the last change use is what the next ones will.
    m_shadowsMark = keptShadows().useMark();
    m_groupContentMark = keptGroupContent().useMark();
    m_shrunkMark = keptShrunkPictures().useMark();
}

void MemoryPressureWatch::pictureArrived() {
    if (m_afterWork) {
        m_afterWork->noteLateWork();
    }
}

MemoryPressureWatch::WorkUnderWay::WorkUnderWay() {
    ++shared().m_worksUnderWay;
}

MemoryPressureWatch::WorkUnderWay::~WorkUnderWay() {
    --shared().m_worksUnderWay;
}

QSize MemoryPressureWatch::backgroundPixelSize() const {
    if (!m_document || m_document->settings().background != CanvasBackground::preset) {
        return {};
    }
    const CanvasSettings& settings = m_document->settings();
    return presetShownPixelSize(settings.size, settings.size, screenPixelScale());
}

void MemoryPressureWatch::releaseAfterWork() {
    // Render buffers are freed into the heaps of the threads that made them, whose tops the
    // allocator would keep; every heap's free memory goes back at the end.
    auto returned = std::make_shared<FreedMemoryReturn>();
    const QSize background = backgroundPixelSize();
    std::vector<std::pair<BackgroundPreset, QSizeF>> keep;
    if (!background.isEmpty()) {
        keep.emplace_back(canvasPreset(m_document->settings()), QSizeF(background));
    }
    BackgroundRenderCache::shared().purge(keep);
    keptShadows().dropUnusedSince(m_shadowsMark);
    // Of the layers' content only small pieces stay, which a nudge of many small elements draws
    // again and again: a large piece is a second copy of an element as it shows (twenty pastes of a
    // screenshot shown at half its size kept 3 MiB of them), and drawing it again costs a blit of its
    // shrunk picture.
    constexpr qint64 largestRestingContentBytes = 32 * 1024 * 4;
    keptGroupContent().dropUnusedSince(m_groupContentMark, largestRestingContentBytes);
    // Elements of one look (a screenshot pasted again and again, arrows alike) keep a piece for
    // each place within a pixel they landed on, copies of one drawing: the one used last stays, and
    // the others are drawn again when they next show (a picture from its shrunk copy, made once for
    // them all).
    keptGroupContent().keepLastUsedOfEach([](const ShadowKey& key) { return key.content; });
    keptShrunkPictures().dropUnusedSince(m_shrunkMark);
    purgeGpuTexturePool();
    // The icons drawn at each change (the Background button's swatch follows the canvas's size)
    // stay in the pixmap cache until its 10 MiB are full.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        QPixmapCache::clear();
    }
    if (GLMeshRenderer::isSharedMade()) {
        // The software driver's compiler ran only for the programs the work needed first (a slider
        // drag's passes): the pages of its code go back to the file until the next compile, a
        // running context or not.
        pageOutGLDriverCode();
    }
    // The background shown is kept as a picture, so only a new look needs a render, and that
    // makes its buffers anew in a few milliseconds: keeping them for it cost a frame or two of
    // floats, 8 MiB for a canvas shown 834x819.
    MeshFrame::emptyPool();
    endOnWorkerThread(std::move(returned));
}

void MemoryPressureWatch::scheduleIdleCleanup() {
    m_idleCleanup.start();
}

void MemoryPressureWatch::runIdleCleanup() {
    const bool active = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
                        QGuiApplication::applicationState() == Qt::ApplicationActive;
    const bool hasElements = m_document && !m_document->elements().isEmpty();
    if (active && hasElements) {
        return;
    }
    purge(!hasElements);
}

void MemoryPressureWatch::checkPressure() {
    const MemoryPressureLevel level = m_readPressure();
    const bool risen = int(level) > int(m_lastLevel);
    m_lastLevel = level;
    if (risen) {
        purge(level == MemoryPressureLevel::critical);
    }
}

void MemoryPressureWatch::setPressureReader(std::function<MemoryPressureLevel()> reader) {
    m_readPressure = std::move(reader);
    m_lastLevel = MemoryPressureLevel::normal;
}

void MemoryPressureWatch::purge(bool total) {
    // The freed pages go back to the system, the tops of other threads' heaps too.
    const FreedMemoryReturn returned;
    std::vector<std::pair<BackgroundPreset, QSizeF>> keep;
    if (!total && m_document && m_document->settings().background == CanvasBackground::preset) {
        const CanvasSettings& settings = m_document->settings();
        const QSize shown = presetShownPixelSize(settings.size, settings.size, screenPixelScale());
        keep.emplace_back(canvasPreset(settings), QSizeF(shown));
    }
    BackgroundRenderCache::shared().purge(keep);
    ArrowRenderCache::purgeAll();
    ArrowBoundsCache::shared().purge();
    HighlightPathCache::purgeAll();
    NoteTextLayoutCache::purgeAll();
    BlurredBackdropCache::shared().purge();
    GlassBackdropCache::shared().purge();
    RedactionRenderCache::shared().purge();
    CroppedPictureCache::shared().purge();
    keptShadows().purge();
    keptGroupContent().purge();
    keptShrunkPictures().purge();
    purgeGpuTexturePool();
    MeshFrame::emptyPool();
}

void MemoryPressureWatch::setScreenPixelScale(double scale) {
    if (std::isfinite(scale) && scale > 0)
        m_screenPixelScale = scale;
}

double MemoryPressureWatch::screenPixelScale() const {
    if (m_screenPixelScale)
        return *m_screenPixelScale;
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return screen != nullptr ? screen->devicePixelRatio() : 1;
}

CanvasDocument* MemoryPressureWatch::document() const {
    return m_document;
}
