/*
 * Keeps a column of controls in step with the document's selection. Both document signals lead to
 * follow(), which rebuilds the controls when the computed state differs and otherwise only
 * refreshes their values. Edits travel the other way: the handlers write to the document, and its
 * signals bring the result back here. The text box and the number box each have an undo session
 * that the event filter opens on focus in and closes on focus out, so their handlers depend on
 * that filter being installed.
 */
#include "Inspector/Widgets/SelectionInspector.h"

#include "Document/Document/CanvasDocument.h"
#include "Inspector/Widgets/InspectorStyle.h"
#include "Inspector/Widgets/SliderRow.h"
#include "Inspector/Widgets/SymbolGlyphs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The text box: its own scroll background hidden, on a plate of the text colour at 6 %.
class ContentBox : public QPlainTextEdit {
public:
    ContentBox() {
        setObjectName(QStringLiteral("inspector.content"));
        setAccessibleName(QStringLiteral("Content"));
        setFont(inspectorFont(12));
        setFixedHeight(62);
        setFrameShape(QFrame::NoFrame);
        setViewportMargins(4, 4, 4, 4);
        viewport()->setAutoFillBackground(false);
        setBackgroundVisible(false);
        QPalette clear = palette();
        // A clear base colour lets the plate painted in paintEvent show behind the text.
        clear.setColor(QPalette::Base, Qt::transparent);
        setPalette(clear);
        // Tab leaves the box instead of typing a tab, and leaving is what ends the typing session.
        setTabChangesFocus(true);
    }

protected:
    // The inner scope ends the plate's painter before the base class opens its own on the same
    // viewport; a widget takes only one active painter at a time.
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(viewport());
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(inspectorTint(palette(), 0.06));
            painter.drawRoundedRect(QRectF(viewport()->rect()).adjusted(-4, -4, 4, 4), 7, 7);
        }
        QPlainTextEdit::paintEvent(event);
    }
};

} // namespace

SelectionInspector::SelectionInspector(CanvasDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document), m_typing(document, QStringLiteral("Edit Text")),
      m_stepping(document, QStringLiteral("Change Step Number")) {
    setObjectName(QStringLiteral("inspector.selection"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    connect(&document, &CanvasDocument::selectedIDsChanged, this, &SelectionInspector::follow);
    connect(&document, &CanvasDocument::elementsChanged, this, &SelectionInspector::follow);
    follow();
}

SelectionInspector::~SelectionInspector() = default;

QStringList SelectionInspector::rowTitles() const {
    return m_titles;
}

// Finds a slider by its exact title, or gives null when no such row is shown. The pointer holds
// only until the next rebuild.
SliderRow* SelectionInspector::sliderRow(const QString& title) const {
    for (SliderRow* row : m_sliders) {
        if (row->edit().spec().title == title) {
            return row;
        }
    }
    return nullptr;
}

// While the state compares equal the widgets survive, and with them the keyboard focus and the
// text cursor. The check for a missing body makes the first call build even if the state equals a
// default one.
void SelectionInspector::follow() {
    const SelectionInspectorState next = SelectionInspectorState::of(m_document);
    if (next != m_state || !m_body) {
        m_state = next;
        rebuild();
    } else {
        refreshValues();
    }
}

void SelectionInspector::rebuild() {
    // The edits of rows going away end with them.
    m_typing.end();
    m_stepping.end();
    m_sliders.clear();
    m_titles.clear();
    // Cleared before the old body is hidden: hiding can take the focus from the old box, and the
    // event filter must not match that late focus out to a session.
    m_content = nullptr;
    m_step = nullptr;
    if (m_body) {
        m_body->hide();
        // Deleted later, not at once, because a rebuild can start inside a click on one of these
        // widgets. Delete, for example, changes the document, whose signal leads here while the
        // button is still handling its click.
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    m_column->addWidget(m_body);
    switch (m_state.mode) {
    case SelectionInspectorState::Mode::several:
        buildSeveral();
        break;
    case SelectionInspectorState::Mode::one:
        buildOne();
        break;
    // Even with nothing selected an empty body is made, which tells follow() that a build has
    // taken place.
    case SelectionInspectorState::Mode::nothing:
        new QVBoxLayout(m_body);
        break;
    }
    refreshValues();
}

// The buttons here only call the document. The titles are appended in the order of the rows, since
// rowTitles() reports them as they stand.
void SelectionInspector::buildSeveral() {
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new InspectorLabel(m_state.severalTitle()));
    m_titles.append(m_state.severalTitle());

    auto* align = new QVBoxLayout;
    align->setSpacing(6);
    align->addWidget(new InspectorLabel(QStringLiteral("Align to each other")));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    using A = CanvasDocument::Alignment;
    for (const A alignment : {A::left, A::centerX, A::right, A::top, A::centerY, A::bottom}) {
        auto* button = new InspectorButton(QString());
        button->setObjectName(QStringLiteral("inspector.align.") + rawValue(alignment));
        button->setIcon(symbolGlyphIcon(CanvasDocument::alignmentSymbolName(alignment)));
        button->setFixedHeight(26);
        button->setToolTip(CanvasDocument::alignmentTitle(alignment));
        button->setAccessibleName(CanvasDocument::alignmentTitle(alignment));
        // The alignment is captured by value, as the loop variable is gone by the time of a click.
        connect(button, &QPushButton::clicked, this, [this, alignment] { m_document.align(alignment); });
        buttons->addWidget(button, 1);
    }
    align->addLayout(buttons);
    column->addLayout(align);
    m_titles.append(QStringLiteral("Align to each other"));

    auto* remove = new InspectorButton(QStringLiteral("Delete"));
    remove->setObjectName(QStringLiteral("inspector.delete"));
    connect(remove, &QPushButton::clicked, this, [this] { m_document.deleteSelection(); });
    column->addWidget(remove);
    m_titles.append(QStringLiteral("Delete"));
}

void SelectionInspector::buildOne() {
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(13);
    // Mode one must come with an id, which is read here without a check. The text and number
    // handlers hold a copy, so they keep writing to the element they were built for.
    const QUuid id = *m_state.elementID;
    for (const SelectionRow row : m_state.rows) {
        if (row == SelectionRow::content) {
            column->addWidget(new InspectorLabel(QStringLiteral("Content")));
            m_content = new ContentBox;
            m_content->installEventFilter(this);
            connect(m_content, &QPlainTextEdit::textChanged, this, [this, id] {
                const QString text = m_content->toPlainText();
                const std::optional<CanvasElement> element = m_document.element(id);
                // Nothing is written if the element is gone or already has this text, so a change
                // signal without new text makes no edit.
                if (element && element->kind.text != text) {
                    m_typing.change([&] { m_document.setText(text, id); });
                }
            });
            column->addWidget(m_content);
            m_titles.append(QStringLiteral("Content"));
        } else if (row == SelectionRow::number) {
            column->addWidget(new InspectorLabel(QStringLiteral("Number")));
            m_step = new QSpinBox;
            m_step->setObjectName(QStringLiteral("inspector.stepNumber"));
            // The range is set before the handler is connected, so a value that setRange moves
            // into bounds is not written to the document.
            m_step->setRange(stepNumberMinimum, stepNumberMaximum);
            m_step->setPrefix(QStringLiteral("Step "));
            m_step->setFont(inspectorFont(11, QFont::Medium));
            m_step->setAccessibleName(QStringLiteral("Number"));
            m_step->installEventFilter(this);
            connect(m_step, &QSpinBox::valueChanged, this, [this, id](int number) {
                const std::optional<CanvasElement> element = m_document.element(id);
                if (element && element->kind.number != number) {
                    m_stepping.change([&] { m_document.setCounterValue(id, number); });
                }
            });
            column->addWidget(m_step);
            m_titles.append(QStringLiteral("Number"));
        } else {
            // The remaining kinds of row are sliders. Their read and write functions pass the
            // document and the row but no id, unlike the two handlers above.
            auto* slider = new SliderRow(
                m_document, selectionSliderSpec(row, m_state.kind),
                [this, row] { return selectionRowValue(m_document, row); },
                [this, row](double value) { setSelectionRowValue(m_document, row, value); });
            m_sliders.append(slider);
            column->addWidget(slider);
            m_titles.append(slider->edit().spec().title);
        }
    }
}

// Brings the shown values up to date without writing any back. The sliders refresh themselves; the
// text and number need an element that still exists.
void SelectionInspector::refreshValues() {
    for (SliderRow* row : m_sliders) {
        row->refresh();
    }
    if (!m_state.elementID) {
        return;
    }
    const std::optional<CanvasElement> element = m_document.element(*m_state.elementID);
    if (!element) {
        return;
    }
    // The box keeps what is being typed; an edit elsewhere (undo, the canvas) shows up when the
    // box is not in use.
    if (m_content && !m_content->hasFocus() && m_content->toPlainText() != element->kind.text) {
        // Filling the box is not typing, so its signal is held back. The comparison above matters
        // too, as setPlainText resets the cursor and the box's own undo history.
        const QSignalBlocker quiet(m_content);
        m_content->setPlainText(element->kind.text);
    }
    if (m_step && m_step->value() != element->kind.number) {
        const QSignalBlocker quiet(m_step);
        // A number outside the range shows as the nearest bound. With the signals blocked, that
        // bound does not replace the element's own number.
        m_step->setValue(std::clamp(element->kind.number, stepNumberMinimum, stepNumberMaximum));
    }
}

// Maps the watched box to its undo session; other objects have none. On focus out the session ends
// first, then the refresh catches up with text changes that were skipped while the box was in use.
// The event is passed on, so the box still handles its focus itself.
bool SelectionInspector::eventFilter(QObject* watched, QEvent* event) {
    InspectorUndoStep* session = watched == m_content ? &m_typing : watched == m_step ? &m_stepping : nullptr;
    if (session) {
        if (event->type() == QEvent::FocusIn) {
            session->begin();
        } else if (event->type() == QEvent::FocusOut) {
            session->end();
            refreshValues();
        }
    }
    return QWidget::eventFilter(watched, event);
}
