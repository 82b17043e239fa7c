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

QJsonObject ToolStyleKeeper::storedObject() const {
    return QJsonDocument::fromJson(m_preferences.dataValue(preferenceKey).value_or(QByteArray())).object();
}

void ToolStyleKeeper::load() {
    const QJsonObject stored = storedObject();
    QHash<EditorTool, StyleSnapshot>& remembered = m_document.toolStyleMemory().snapshots;
    for (auto member = stored.begin(); member != stored.end(); ++member) {
        const std::optional<EditorTool> tool = enumFromRawValue<EditorTool>(member.key());
        const std::optional<StyleSnapshot> style = StyleSnapshot::fromJson(member.value().toObject());
        if (tool && *tool != EditorTool::select && style && !remembered.contains(*tool)) {
            remembered.insert(*tool, *style);
            m_written.insert(*tool, *style);
        }
    }
}

void ToolStyleKeeper::write() {
    m_pendingWrite.stop();
    QHash<EditorTool, StyleSnapshot> remembered = m_document.toolStyleMemory().snapshots;
    if (m_document.tool() != EditorTool::select) {
        remembered.insert(m_document.tool(), StyleSnapshot::fromDocument(m_document));
    }
    // Another copy of the program may have written since: its tools stay as it left them, unless
    // this copy has used them since it last read or wrote them. What this build cannot read (a tool
    // word it does not know, a damaged style) stays as it is until its tool has a style here.
    m_preferences.sync();
    const QJsonObject stored = storedObject();
    OrderedJsonObject object;
    for (const EditorTool tool : allCases<EditorTool>()) {
        const QString word = rawValue(tool);
        const auto style = remembered.constFind(tool);
        const bool ours = style != remembered.constEnd() && style->toJson().text();
        const auto written = m_written.constFind(tool);
        const bool changedHere = ours && (written == m_written.constEnd() || !(*written == *style));
        if (ours && (changedHere || !stored.contains(word))) {
            object.add(word, style->toJson());
            m_written.insert(tool, *style);
        } else if (stored.contains(word)) {
            object.add(word, stored.value(word));
        }
    }
    for (auto member = stored.begin(); member != stored.end(); ++member) {
        if (!enumFromRawValue<EditorTool>(member.key())) {
            object.add(member.key(), member.value());
        }
    }
    const QByteArray text = object.text().value_or(QByteArray("{}"));
    if (m_preferences.dataValue(preferenceKey) != text) {
        m_preferences.setValue(preferenceKey, text);
        m_preferences.sync();
    }
}
