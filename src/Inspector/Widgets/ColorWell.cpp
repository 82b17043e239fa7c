/*
 * A round button that shows a colour and opens a chooser whose changes are written as they happen.
 * One m_edit session spans each opening of the chooser: openChooser begins it, closing the dialog
 * ends it, and colours that arrive outside it are dropped. The face paints m_shown, which only
 * refresh updates, so a new colour appears once refresh has been called.
 */
#include "Inspector/Widgets/ColorWell.h"

#include <QColorDialog>
#include <QPainter>

ColorWell::ColorWell(CanvasDocument& document, const QString& undoName, std::function<QColor()> current,
                     std::function<void(const QColor&)> write, bool showsAlpha, QWidget* parent)
    : PillButton(QSize(22, 22), parent), m_edit(document, undoName), m_current(std::move(current)),
      m_write(std::move(write)), m_showsAlpha(showsAlpha) {
    setFacePainter([this](QPainter& painter, const QRectF& box, const QColor&) {
        const QRectF well = QRectF(box.center() - QPointF(8, 8), QSizeF(16, 16));
        // A ring of colours around the current one says "any colour".
        QConicalGradient ring(well.center(), 90);
        // Stops 0 and 6 both get hue 0, so the ring closes without a seam.
        for (int i = 0; i <= 6; ++i) {
            ring.setColorAt(i / 6.0, QColor::fromHsvF(float(i % 6) / 6, 0.8f, 1.0f));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(ring);
        painter.drawEllipse(well);
        painter.setBrush(m_shown);
        painter.drawEllipse(well.adjusted(3, 3, -3, -3));
    });
    connect(this, &QAbstractButton::clicked, this, &ColorWell::openChooser);
    refresh();
}

ColorWell::~ColorWell() {
    // The dialog's parent is the window, so without this it would stay until the window goes.
    delete m_dialog;
}

void ColorWell::openChooser() {
    // Made once and reused, so title and options stay as they were at the first opening.
    if (!m_dialog) {
        m_dialog = new QColorDialog(window());
        m_dialog->setObjectName(objectName() + QStringLiteral(".chooser"));
        m_dialog->setOption(QColorDialog::DontUseNativeDialog);
        m_dialog->setOption(QColorDialog::NoButtons);
        m_dialog->setOption(QColorDialog::ShowAlphaChannel, m_showsAlpha);
        m_dialog->setWindowTitle(accessibleName());
        connect(m_dialog, &QColorDialog::currentColorChanged, this, [this](const QColor& color) {
            if (color.isValid() && m_edit.isActive()) {
                m_edit.apply([&] { m_write(color.toRgb()); });
            }
        });
        connect(m_dialog, &QDialog::finished, this, [this] { m_edit.end(); });
    }
    // The chooser starts from the colour shown, without writing it.
    m_edit.end();
    // Setting the colour can raise currentColorChanged; with the edit ended, the isActive test
    // ignores it, so begin must come after.
    m_dialog->setCurrentColor(m_current());
    m_edit.begin();
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void ColorWell::refresh() {
    const QColor now = m_current();
    if (now != m_shown) {
        m_shown = now;
        update();
    }
}
