#include "Inspector/ToolStyleKeeper.h"

#include "Document/Document/CanvasDocument.h"
#include "Platform/Preferences.h"

#include <QJsonDocument>

namespace {

// Style changes come in runs (a slider drag): one write after the run.
constexpr int toolStyleWriteDelayMs = 500;

} // namespace

ToolStyleKeeper::ToolStyleKeeper(CanvasDocument& document, Preferences& preferences, QObject* parent)
    : QObject(parent), m_document(document), m_preferences(preferences) {
    load();
    m_pendingWrite.setSingleShot(true);
    m_pendingWrite.setInterval(toolStyleWriteDelayMs);
    connect(&m_pendingWrite, &QTimer::timeout, this, &ToolStyleKeeper::write);
    // The timer also lets the tool switch finish: the document announces the tool before it stores
    // the old tool's style.
    const auto schedule = [this] { m_pendingWrite.start(); };
    connect(&document, &CanvasDocument::toolChanged, this, schedule);
    connect(&document, &CanvasDocument::toolStyleChanged, this, schedule);
}

ToolStyleKeeper::~ToolStyleKeeper() {
    write();
}

void ToolStyleKeeper::load() {
    const QJsonObject stored =
        QJsonDocument::fromJson(m_preferences.dataValue(preferenceKey).value_or(QByteArray())).object();
    QHash<EditorTool, StyleSnapshot>& remembered = m_document.toolStyleMemory().snapshots;
    for (auto member = stored.begin(); member != stored.end(); ++member) {
        const std::optional<EditorTool> tool = enumFromRawValue<EditorTool>(member.key());
        const std::optional<StyleSnapshot> style = StyleSnapshot::fromJson(member.value().toObject());
        if (!tool || *tool == EditorTool::select || !style) {
            m_kept.insert(member.key(), member.value());
        } else if (!remembered.contains(*tool)) {
            remembered.insert(*tool, *style);
        }
    }
}

void ToolStyleKeeper::write() {
    m_pendingWrite.stop();
    QHash<EditorTool, StyleSnapshot> remembered = m_document.toolStyleMemory().snapshots;
    if (m_document.tool() != EditorTool::select) {
        remembered.insert(m_document.tool(), StyleSnapshot::fromDocument(m_document));
    }
    OrderedJsonObject object;
    for (const EditorTool tool : allCases<EditorTool>()) {
        const auto style = remembered.constFind(tool);
        if (style != remembered.constEnd() && style->toJson().text()) {
            object.add(rawValue(tool), style->toJson());
        }
    }
    for (auto member = m_kept.begin(); member != m_kept.end(); ++member) {
        const std::optional<EditorTool> tool = enumFromRawValue<EditorTool>(member.key());
        if (!tool || !remembered.contains(*tool)) {
            object.add(member.key(), member.value());
        }
    }
    const QByteArray text = object.text().value_or(QByteArray("{}"));
    if (m_preferences.dataValue(preferenceKey) != text) {
        m_preferences.setValue(preferenceKey, text);
        m_preferences.sync();
    }
}
