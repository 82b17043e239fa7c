#pragma once

#include "Inspector/ContinuousEdit.h"
#include "Inspector/Widgets/PillButton.h"
#include "Inspector/Widgets/StyleRefresh.h"

#include <QColor>
#include <QPointer>

class CanvasDocument;
#include <QColorDialog>

// A small round swatch of the current colour that opens the colour chooser beside it. Each colour
// the chooser reports is written at once; one opening of the chooser is one undo step (`undoName`),
// recorded before its first change of the canvas.
class ColorWell : public PillButton, public StyleRefreshable {
    Q_OBJECT

public:
    ColorWell(CanvasDocument& document, const QString& undoName, std::function<QColor()> current,
              std::function<void(const QColor&)> write, bool showsAlpha, QWidget* parent = nullptr);
    ~ColorWell() override;

    QColorDialog* dialog() const { return m_dialog; }
    void openChooser();
    void refresh() override;

private:
    ContinuousEdit m_edit;
    std::function<QColor()> m_current;
    std::function<void(const QColor&)> m_write;
    bool m_showsAlpha;
    QColor m_shown;
    QPointer<QColorDialog> m_dialog;
};
