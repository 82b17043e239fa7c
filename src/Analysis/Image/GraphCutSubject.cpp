/*
 * Gets a subject mask from a cut routine that lives in a separately opened module and is called
 * through a plain C function pointer. The first call opens the module, and the numeric outcome of
 * each cut becomes either the mask or an exception.
 */
#include "Analysis/Image/GraphCutSubject.h"

#include "Analysis/Image/GraphCut/GraphCutModule.h"
#include "Analysis/Image/ImageBackgroundRemover.h"
#include "Analysis/LibraryLoading.h"

namespace {

using GraphCutEntry = decltype(&vistrolaGraphCutSubject);

// Never closed: a cut may run on any thread until the process ends.
GraphCutEntry openGraphCut() {
    void* module = openProgramModule(graphCutModuleName);
    GraphCutEntry entry = nullptr;
    if (module == nullptr || !resolveEntry(module, graphCutEntryName, entry)) {
        return nullptr;
    }
    return entry;
}

// The context is the address of the caller's check, valid because the cut asks only while
// graphCutSubjectMask is still waiting for it.
int askCancelCheck(void* context) {
    return (*static_cast<const CancelCheck*>(context))() ? 1 : 0;
}

} // namespace

SubjectMask graphCutSubjectMask(const QImage& picture, const CancelCheck& isCancelled) {
    using ImageBackgroundRemover::Error;
    using ImageBackgroundRemover::Failure;
    // Initialised once even when several threads arrive together. A null result is kept too, so
    // after a failed opening every later call throws engineMissing without trying again.
    static const GraphCutEntry cut = openGraphCut();
    if (cut == nullptr) {
        throw Error(Failure::engineMissing);
    }
    const int width = picture.width();
    const int height = picture.height();
    // The zeros matter: the module returns graphCutDone without writing anything when too few
    // pixels differ from the edge.
    SubjectMask mask{width, height, std::vector<std::uint8_t>(std::size_t(width) * height, 0)};
    const int outcome =
        cut(picture.constBits(), width, height, int(picture.bytesPerLine()), mask.coverage.data(),
            isCancelled ? askCancelCheck : nullptr, const_cast<CancelCheck*>(&isCancelled));
    if (outcome == graphCutCancelled) {
        throw ImageEngineCancelled();
    }
    if (outcome != graphCutDone) {
        throw Error(Failure::invalidOutput);
    }
    return mask;
}
