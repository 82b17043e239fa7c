#include "Platform/HotKeyLayout.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace {

// Dead keys type nothing by themselves; show the accent they stand for.
QString deadKeyText(xcb_keysym_t keysym) {
    switch (keysym) {
    case 0xfe50:
        return QStringLiteral("`");
    case 0xfe51:
        return QStringLiteral("\u00B4");
    case 0xfe52:
        return QStringLiteral("^");
    case 0xfe53:
        return QStringLiteral("~");
    case 0xfe57:
        return QStringLiteral("\u00A8");
    case 0xfe58:
        return QStringLiteral("\u00B0");
    default:
        return {};
    }
}

// The Latin character of a keysym, or empty: Latin-1 keysyms are their code point, Unicode
// keysyms carry it above 0x1000000.
QString latinText(xcb_keysym_t keysym) {
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff)) {
        return QString(QChar(char16_t(keysym)));
    }
    if (keysym >= 0x1000000 && keysym < 0x1000250) {
        return QString(QChar(char16_t(keysym - 0x1000000)));
    }
    return deadKeyText(keysym);
}

// The key symbols of Qt's own X connection, dropped when the server announces a new mapping.
class KeySymbols : public QAbstractNativeEventFilter {
public:
    ~KeySymbols() override {
        if (m_symbols) {
            xcb_key_symbols_free(m_symbols);
        }
    }

    xcb_key_symbols_t* symbols() {
        if (!m_symbols) {
            auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
            if (!x11 || !x11->connection()) {
                return nullptr;
            }
            if (!m_filterInstalled) {
                qGuiApp->installNativeEventFilter(this);
                m_filterInstalled = true;
            }
            m_symbols = xcb_key_symbols_alloc(x11->connection());
        }
        return m_symbols;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || !m_symbols) {
            return false;
        }
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) == XCB_MAPPING_NOTIFY) {
            xcb_key_symbols_free(m_symbols);
            m_symbols = nullptr;
        }
        return false;
    }

private:
    xcb_key_symbols_t* m_symbols = nullptr;
    bool m_filterInstalled = false;
};

} // namespace

std::optional<QString> hotKeyLayoutText(quint32 keyCode) {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb") || keyCode < 8 || keyCode > 255) {
        return std::nullopt;
    }
    static KeySymbols keySymbols;
    xcb_key_symbols_t* symbols = keySymbols.symbols();
    if (!symbols) {
        return std::nullopt;
    }
    const auto code = xcb_keycode_t(keyCode);
    // Columns 0 and 2 are the unshifted symbols of the first two layout groups.
    const xcb_keysym_t first = xcb_key_symbols_get_keysym(symbols, code, 0);
    for (const int column : {0, 2}) {
        const QString text = latinText(xcb_key_symbols_get_keysym(symbols, code, column));
        if (!text.isEmpty()) {
            return text;
        }
    }
    if (first != 0) {
        // A character of a non-Latin layout: the caller falls back to its own Latin table.
        return std::nullopt;
    }
    return QString();
}
