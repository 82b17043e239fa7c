#include "Document/File/DecoderWarnings.h"

#include <QByteArrayView>
#include <QtGlobal>
#include <mutex>

namespace {

thread_local DecoderWarnings* listening = nullptr;
QtMessageHandler nextHandler = nullptr;

} // namespace

// Qt's message handler is one for the whole program: this one takes the picture decoders'
// warnings on threads that listen and passes everything else on.
struct DecoderWarningRoute {
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (listening != nullptr && context.category != nullptr &&
            QByteArrayView(context.category).startsWith("qt.gui.imageio")) {
            listening->m_any = true;
            return;
        }
        if (nextHandler != nullptr) {
            nextHandler(type, context, message);
        }
    }
};

DecoderWarnings::DecoderWarnings() : m_outer(listening) {
    static std::once_flag installed;
    std::call_once(installed, [] { nextHandler = qInstallMessageHandler(&DecoderWarningRoute::handle); });
    listening = this;
}

DecoderWarnings::~DecoderWarnings() {
    listening = m_outer;
}
