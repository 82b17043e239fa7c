#include "Document/Document/CanvasDocument.h"
#include "Document/File/CanvasFile.h"

#include <algorithm>

void CanvasDocument::applyFile(const CanvasFile& file) {
    const ChangeBatch batch(*this);
    setEditingTextID(std::nullopt);
    setSelectedIDs({});
    // Before the elements: the counter-size follow-up reaches only the outgoing step markers, so the
    // loaded ones keep the sizes stored with them.
    setCounterSize(file.counterSize);
    setSettings(file.settings);
    setElements(file.elements);
    detachMissingHosts();
    const auto images = std::count_if(file.elements.begin(), file.elements.end(), [](const CanvasElement& e) {
        return e.isKind(CanvasElementKind::Type::image);
    });
    m_hasAutoArrangedFirstPair = file.hasAutoArrangedFirstPair.value_or(images >= 2);
    setArrangement(std::nullopt);
    // Nothing may keep pointing into the canvas that was replaced.
    setCropSession(std::nullopt);
    setEnteredGroupID(std::nullopt);
    setActiveGuides({});
    setActiveSnapTarget(std::nullopt);
    clearHistory();
    setPanOffset(QSizeF(0, 0));
    requestFit();
}

CanvasFile CanvasDocument::canvasFile() const {
    CanvasFile file;
    file.settings = m_settings;
    file.elements = m_elements;
    file.counterSize = m_toolStyle.counterSize;
    file.hasAutoArrangedFirstPair = m_hasAutoArrangedFirstPair;
    return file;
}
