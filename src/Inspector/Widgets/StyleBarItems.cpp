/*
 * Turns a kind of style bar item into a working widget and names the key under which
 * `StyleBar::rebuild` keeps or replaces that widget. The widgets hold little state of their own:
 * they are given functions that ask the models in `StyleBarServices` for a fresh spec, and a
 * refresh, a click or the filling of a menu calls them again. Edits go back through the same
 * models or straight to the document. These functions capture the services by reference, so the
 * services must outlive the widgets; the bar's destructor deletes its scroll area first for that
 * reason. Whatever a widget fixes while it is built must show in its key, or a stale widget would
 * be kept.
 */
#include "Inspector/Widgets/StyleBarItems.h"

#include "Document/Document/CanvasDocument.h"
#include "Editor/Commands/LayoutMenu.h"
#include "Inspector/Widgets/ColorWell.h"
#include "Inspector/Widgets/EmojiPicker.h"
#include "Inspector/Widgets/EyedropperButton.h"
#include "Inspector/Widgets/FramePresetPicker.h"
#include "Inspector/Widgets/StyleBarPresetsSlot.h"
#include "Inspector/Widgets/StyleGroupButton.h"
#include "Inspector/Widgets/StyleKitLabels.h"
#include "Inspector/Widgets/StyleMenuButton.h"
#include "Inspector/Widgets/StylePopover.h"
#include "Inspector/Widgets/StyleSegmented.h"
#include "Inspector/Widgets/StyleSliders.h"
#include "Inspector/Widgets/StyleSwitch.h"
#include "Inspector/Widgets/StyleSymbol.h"
#include "Platform/Widgets/AccessibleValue.h"
#include "Settings/KeyShortcut.h"
#include "Settings/ShortcutStore.h"

#include <QActionGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

using Look = StyleSlider::Look;

// A round palette swatch with a ring while its colour is the current one.
class StyleBarSwatch : public PillButton, public StyleRefreshable {
public:
    // The button is 6 px larger than the circle, 3 px on each side, to leave room for the ring: a
    // 22 px swatch gets a 28 px button.
    StyleBarSwatch(std::function<StyleSwatch()> swatch, int side, QWidget* parent)
        : PillButton(QSize(side + 6, side + 6), parent), m_swatch(std::move(swatch)) {
        // The painter uses the copy in `m_current`, not the function, so a repaint between two
        // refreshes shows the same colour and ring as the last refresh.
        setFacePainter([this, side](QPainter& painter, const QRectF& box, const QColor&) {
            const QRectF circle(box.center() - QPointF(side / 2.0, side / 2.0), QSizeF(side, side));
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_current.color);
            painter.drawEllipse(circle);
            painter.setBrush(Qt::NoBrush);
            // Pulled in by 0.4, half the pen's width, so that this light line lies wholly inside
            // the circle's edge.
            painter.setPen(QPen(QColor(255, 255, 255, 140), 0.8));
            painter.drawEllipse(circle.adjusted(0.4, 0.4, -0.4, -0.4));
            // The opposite of the light line: pushed out by half of its 0.6 pen, the rim lies just
            // outside the edge. It takes the text colour, so it contrasts with the window in a
            // light and in a dark palette.
            QColor rim = palette().color(QPalette::WindowText);
            rim.setAlphaF(0.3f);
            painter.setPen(QPen(rim, 0.6));
            painter.drawEllipse(circle.adjusted(-0.3, -0.3, 0.3, 0.3));
            // The ring's 2 px pen is centred 2 px outside the circle, so it covers 1 to 3 px from
            // the edge: a gap of 1 px remains, and the ring ends where the button's spare room
            // does.
            if (m_current.selected) {
                painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
                painter.drawEllipse(circle.adjusted(-2, -2, 2, 2));
            }
        });
        // Fills `m_current` before the first paint.
        refresh();
    }

    // The explicit `update` is needed because the face is drawn from `m_current`, which changes
    // here without the base class knowing.
    void refresh() override {
        m_current = m_swatch();
        setSpokenChoice(m_current.selected);
        update();
    }

private:
    std::function<StyleSwatch()> m_swatch;
    StyleSwatch m_current;
};

// A plain pill of the bar over a `StyleButtonSpec` that follows the document.
class StyleBarSpecButton : public PillButton, public StyleRefreshable {
public:
    // The spec function is asked at construction, at each refresh and at each click, so it has to
    // be cheap and must not change the document by itself.
    StyleBarSpecButton(QSize size, std::function<StyleButtonSpec()> spec, QWidget* parent)
        : PillButton(size, parent), m_spec(std::move(spec)) {
        // Asks for the spec again instead of using the one last shown, so the press acts on the
        // document as it is now and is dropped if the command is no longer enabled or has no
        // action. The local copy also keeps `press` alive while it runs, even if it makes the bar
        // refresh or rebuild.
        connect(this, &QAbstractButton::clicked, this, [this] {
            const StyleButtonSpec now = m_spec();
            if (now.enabled && now.press) {
                now.press();
            }
        });
        refresh();
    }

    // Everything the spec holds for display is applied anew, texts included, so a help text or
    // symbol may differ from one state to the next.
    void refresh() override {
        const StyleButtonSpec now = m_spec();
        describe(now.identifier, now.help, now.label);
        setSymbol(now.symbol);
        setSelected(now.selected);
        // Only a toggle announces a chosen state; another button can look selected without being
        // read out as a choice.
        if (now.isToggle) {
            setSpokenChoice(now.selected);
        }
        setEnabled(now.enabled);
    }

private:
    std::function<StyleButtonSpec()> m_spec;
};

// The "Start at" number of the first step marker.
class StyleBarStartStepper : public QWidget, public StyleRefreshable {
public:
    StyleBarStartStepper(StyleBarModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
        setObjectName(QStringLiteral("stylebar.counter.start"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto* label = new QLabel(QStringLiteral("Start at"), this);
        QFont font = label->font();
        font.setPixelSize(11);
        font.setWeight(QFont::Medium);
        label->setFont(font);
        row->addWidget(label);
        m_box = new QSpinBox(this);
        // The box clamps what it is given to 1 to 99, so a start number outside that range would
        // be shown as the nearest end of it.
        m_box->setRange(1, 99);
        m_box->setFont(font);
        m_box->setFixedHeight(22);
        m_box->setAccessibleName(QStringLiteral("Start at"));
        // Without this the box would report each digit as it is typed: entering 12 would write 1
        // and then 12. Now it reports the number once, on Return or when the focus leaves.
        m_box->setKeyboardTracking(false);
        row->addWidget(m_box);
        // `setValue` emits this signal too when the number changes, so the flag tells a refresh
        // from the user's input. Without it, showing the document's number would write to the
        // document again.
        connect(m_box, &QSpinBox::valueChanged, this, [this](int value) {
            if (!m_refreshing) {
                m_model.setCounterStart(value);
            }
        });
        refresh();
    }

    // The signal arrives during `setValue`, on the same call stack, so raising the flag around
    // that one call is enough.
    void refresh() override {
        m_refreshing = true;
        m_box->setValue(m_model.counterStart());
        m_refreshing = false;
    }

private:
    StyleBarModel& m_model;
    QSpinBox* m_box = nullptr;
    bool m_refreshing = false;
};

// A row of toggles (bold and italic, alignments, callout tails) over specs that follow the document.
QWidget* toggleRow(const std::function<QList<StyleButtonSpec>()>& specs, QWidget* parent) {
    // The number of buttons is settled here, once. Each button then asks for the whole list again
    // and takes its own index, so `specs` must return the same number of toggles in the same order
    // for as long as the row lives; a shorter list would be read past its end.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    const int count = int(specs().size());
    for (int i = 0; i < count; ++i) {
        layout->addWidget(new StyleBarSpecButton(
            QSize(23, 22), [specs, i] { return specs()[i]; }, row));
    }
    // Takes up the spare width, so the buttons stay together at the left.
    layout->addStretch(1);
    return row;
}

// The group is exclusive by default, which gives the choices the look of radio items, and it
// belongs to the menu, as the actions do. The choice is run from `triggered`, which `setChecked`
// does not emit, so filling the menu changes nothing in the document.
void addChoicesToMenu(QMenu& menu, const QList<StyleChoice>& choices) {
    auto* group = new QActionGroup(&menu);
    for (const StyleChoice& choice : choices) {
        QAction* action = menu.addAction(styleSymbolIcon(choice.symbol), choice.title);
        action->setObjectName(choice.identifier);
        action->setCheckable(true);
        action->setChecked(choice.selected);
        action->setActionGroup(group);
        QObject::connect(action, &QAction::triggered, &menu, choice.select);
    }
}

// Adds the entries in order, going down into sections. A section is a heading and not a submenu:
// its children land in this same menu right below it, and nothing marks where they end unless a
// divider or another section follows.
void addEntriesToMenu(QMenu& menu, const QList<StyleMenuEntry>& entries) {
    // A `QMenu` does not show the tool tips of its actions unless told to.
    menu.setToolTipsVisible(true);
    for (const StyleMenuEntry& entry : entries) {
        switch (entry.role) {
        case StyleMenuEntry::Role::divider:
            menu.addSeparator();
            break;
        case StyleMenuEntry::Role::section:
        case StyleMenuEntry::Role::imageSection:
            menu.addSection(entry.title);
            addEntriesToMenu(menu, entry.children);
            break;
        case StyleMenuEntry::Role::command: {
            QAction* action = entry.symbol.isEmpty()
                                  ? menu.addAction(entry.title)
                                  : menu.addAction(styleSymbolIcon(entry.symbol), entry.title);
            action->setEnabled(entry.enabled);
            action->setToolTip(entry.toolTip);
            // The connection keeps its own copy of `run`, so the list of entries may go away once
            // the menu is filled.
            QObject::connect(action, &QAction::triggered, &menu, entry.run);
            // The menu is filled as it opens.
            if (entry.enabled && entry.prepare) {
                // Done ahead of the user's choice, while the menu is being filled. A disabled
                // entry cannot be chosen, so its preparation is skipped.
                entry.prepare();
            }
            break;
        }
        }
    }
}

// Unlike the sections of `addEntriesToMenu`, children here get a real submenu, filled by a
// recursive call. The menu is also the context of its actions' connections, so they end with the
// submenu they sit in.
void addLayoutItems(QMenu& menu, const QList<LayoutMenuItem>& items) {
    for (const LayoutMenuItem& item : items) {
        switch (item.role) {
        case LayoutMenuItem::Role::divider:
            menu.addSeparator();
            break;
        case LayoutMenuItem::Role::submenu: {
            // A disabled submenu is still filled, but cannot be opened.
            QMenu* sub = menu.addMenu(themedStyleSymbolIcon(item.iconName, item.symbol), item.title);
            sub->setObjectName(item.accessibilityID);
            sub->setEnabled(item.enabled);
            addLayoutItems(*sub, item.children);
            break;
        }
        case LayoutMenuItem::Role::command: {
            QAction* action = menu.addAction(themedStyleSymbolIcon(item.iconName, item.symbol), item.title);
            action->setObjectName(item.accessibilityID);
            action->setEnabled(item.enabled);
            QObject::connect(action, &QAction::triggered, &menu, item.action);
            break;
        }
        }
    }
}

// The bar may be made without a shortcut store; the hint is then empty and callers can append it
// to a text as it is.
QString keyHint(StyleBarServices& services, ShortcutAction action) {
    return services.shortcuts ? services.shortcuts->keyHintSuffix(action) : QString();
}

// The look for sliders that sit directly in the bar's row; those inside popovers come from
// `titledSlider`.
StyleSlider* miniSlider(StyleBarServices& s, std::function<StyleSliderSpec()> spec, QWidget* parent) {
    return new StyleSlider(s.document, std::move(spec), Look::mini, parent);
}

StyleSlider* titledSlider(StyleBarServices& s, std::function<StyleSliderSpec()> spec, QWidget* parent) {
    return new StyleSlider(s.document, std::move(spec), Look::titled, parent);
}

// Whether colour is offered is decided once, here, and captured by value in the functions below.
// That holds because `styleBarItemKey` works out the same answer: when it changes, so does the
// key, and the bar builds a new group instead of keeping this one.
QWidget* appearanceGroup(StyleBarServices& s, QWidget* parent) {
    CanvasDocument& document = s.document;
    StyleBarModel& model = s.model;
    const bool showsColor = styleBarShowsColor(document, styleBarContext(document));
    auto spec = [&model, &document, showsColor] {
        return model.appearanceGroup(showsColor, document.hasSelection());
    };
    auto* group = new StyleGroupButton(
        spec,
        [&s, showsColor](QVBoxLayout& layout) {
            QWidget* popover = layout.parentWidget();
            if (showsColor) {
                layout.addWidget(makeStyleSectionLabel(QStringLiteral("Colour"), popover));
                auto* grid = new QGridLayout;
                grid->setContentsMargins(3, 3, 3, 3);
                // The swatch buttons already carry 3 px of empty room around their circles, so 1
                // px between buttons leaves 3 + 1 + 3 = 7 px between circles.
                grid->setHorizontalSpacing(7 - 6);
                grid->setVerticalSpacing(7 - 6);
                // The count comes from the palette but the index goes into `paletteSwatches`, so
                // the two lists must have the same length and order.
                const int count = int(annotationPalette().size());
                for (int i = 0; i < count; ++i) {
                    auto* swatch =
                        new StyleBarSwatch([&s, i] { return s.model.paletteSwatches()[i]; }, 22, popover);
                    // Read once for the name, the spoken text and the colour that a click picks.
                    // Only the painted face, with its ring, is asked for again later.
                    const StyleSwatch face = s.model.paletteSwatches()[i];
                    swatch->describe(QStringLiteral("stylebar.color.") + face.hex, QStringLiteral("Colour"),
                                     QStringLiteral("Colour ") + face.hex);
                    const QColor color = face.color;
                    QObject::connect(swatch, &QAbstractButton::clicked, swatch,
                                     [&s, color] { s.model.pickColor(color); });
                    // Five to a row: the swatch with index 7 goes to row 1, column 2, counting
                    // from 0.
                    grid->addWidget(swatch, i / 5, i % 5, Qt::AlignLeft);
                }
                // The empty sixth column takes the spare width, which keeps the five columns of
                // swatches close together at the left.
                grid->setColumnStretch(5, 1);
                layout.addLayout(grid);
                auto* custom = new QHBoxLayout;
                custom->setSpacing(8);
                auto* well = new ColorWell(
                    s.document, QStringLiteral("Change Color"), [&s] { return s.model.color(); },
                    [&s](const QColor& c) { s.model.writeColor(c); }, false, popover);
                well->describe(QStringLiteral("stylebar.color.custom"), QStringLiteral("Custom colour"),
                               QStringLiteral("Custom colour"));
                custom->addWidget(well);
                // One pick is one step of its own.
                auto* eyedropper = new EyedropperButton(
                    QStringLiteral("Pick a colour from the screen"),
                    [&s](const QColor& c) {
                        // Setting the annotation colour stays outside the recorded step; only the
                        // change to the selection runs inside it, under the name "Change Color".
                        // The inner function holds `c` by reference, so it must have run before
                        // `recordUndoIfChanged` returns.
                        s.document.setAnnotationColor(c);
                        s.document.recordUndoIfChanged(QStringLiteral("Change Color"),
                                                       [&] { s.document.setSelectedColorFromPicker(c); });
                    },
                    s.screenshots, popover);
                custom->addWidget(eyedropper);
                custom->addStretch(1);
                layout.addLayout(custom);
            }
            // With colour but no selection the popover has the colour part alone; with both it has
            // colour, a divider and opacity. Without colour the slider is added in either case,
            // since the popover would otherwise be empty.
            if (s.document.hasSelection() || !showsColor) {
                if (showsColor) {
                    layout.addWidget(makeStyleDivider(popover));
                }
                layout.addWidget(titledSlider(
                    s, [&s] { return s.model.opacitySlider(); }, popover));
            }
        },
        parent);
    // With colour, the group's button shows the current colour as a 16 px disc. The painter asks
    // the model at each paint, so it keeps no copy that could go stale.
    if (showsColor) {
        group->setLabelPainter([&model](QPainter& painter, const QRectF& face, const QColor&) {
            const QRectF swatch(face.center() - QPointF(8, 8), QSizeF(16, 16));
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(model.color());
            painter.drawEllipse(swatch);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(QColor(255, 255, 255, 140), 0.8));
            painter.drawEllipse(swatch.adjusted(0.4, 0.4, -0.4, -0.4));
            painter.setPen(QPen(QColor(0, 0, 0, 46), 0.5));
            painter.drawEllipse(swatch.adjusted(-0.5, -0.5, 0.5, 0.5));
        });
    }
    return group;
}

// The menu, the face and the refresher each read the material from the model, so the button stores
// no choice of its own.
QWidget* materialPicker(StyleBarServices& s, QWidget* parent) {
    StyleBarModel& model = s.model;
    auto* button = new StyleMenuButton(
        QSize(32, 22), [&model](QMenu& menu) { addChoicesToMenu(menu, model.materials()); }, parent);
    button->setAccessibleName(QStringLiteral("Material"));
    button->setObjectName(QStringLiteral("stylebar.material"));
    // Symbol and chevron are placed from the centre of the box: the symbol spans 11.5 px left of
    // it to 0.5 px right of it, then come a 2 px gap and the 6 px chevron, which ends at 8.5 px.
    button->setFacePainter([&model](QPainter& painter, const QRectF& box, const QColor& foreground) {
        const QRectF face(box.center().x() - 11.5, box.center().y() - 6, 12, 12);
        const bool glass = model.material() == SurfaceMaterial::liquidGlass;
        paintStyleSymbol(painter, glass ? QStringLiteral("cube.transparent") : QStringLiteral("cube.fill"),
                         face, foreground);
        // Scales the alpha it was given instead of setting a fixed one, so the chevron stays
        // fainter than the symbol when the foreground is itself translucent.
        QColor chevron = foreground;
        chevron.setAlphaF(chevron.alphaF() * 0.55f);
        paintStyleSymbol(painter, QStringLiteral("chevron.down"),
                         QRectF(face.right() + 2, box.center().y() - 3, 6, 6), chevron);
    });
    // The accessible name stays "Material", so the current value is spoken through the
    // description. The last `update` makes the face painter ask for the material again, since cube
    // and chevron are not part of what is set here.
    button->setRefresher([&model](StyleMenuButton& b) {
        b.setToolTip(model.materialHelp());
        setAccessibleDescriptionQuietly(b, surfaceMaterialTitle(model.material()));
        b.setSelected(model.material() == SurfaceMaterial::liquidGlass);
        b.update();
    });
    return button;
}

// The button's own face and the controls of its popover have separate functions. Each control asks
// for its own spec, so a change made with one can show in the others at their next refresh.
QWidget* arrowGroup(StyleBarServices& s, QWidget* parent) {
    return new StyleGroupButton(
        [&s] { return s.model.arrowGroup(); },
        [&s](QVBoxLayout& layout) {
            QWidget* popover = layout.parentWidget();
            layout.addWidget(makeStyleRow(
                QStringLiteral("Line"), new StyleSegmented([&s] { return s.model.arrowStyles(); }), popover));
            layout.addWidget(makeStyleRow(
                QStringLiteral("Head"), new StyleSegmented([&s] { return s.model.arrowHeads(); }), popover));
            layout.addWidget(makeStyleDivider(popover));
            layout.addWidget(new StyleSwitch([&s] { return s.model.reverseSwitch(); }, popover));
            layout.addWidget(titledSlider(
                s, [&s] { return s.model.headAngleSlider(); }, popover));
        },
        parent);
}

// Follows the pattern of `arrowGroup`; the corner radius slider is always added, and whether it
// can be used is left to its spec.
QWidget* shapeGroup(StyleBarServices& s, QWidget* parent) {
    return new StyleGroupButton(
        [&s] { return s.model.shapeGroup(); },
        [&s](QVBoxLayout& layout) {
            QWidget* popover = layout.parentWidget();
            layout.addWidget(makeStyleRow(
                QStringLiteral("Fill"), new StyleSegmented([&s] { return s.model.shapeFills(); }), popover));
            layout.addWidget(makeStyleDivider(popover));
            layout.addWidget(titledSlider(
                s, [&s] { return s.model.cornerRadiusSlider(); }, popover));
        },
        parent);
}

QWidget* fontGroup(StyleBarServices& s, QWidget* parent) {
    return new StyleGroupButton(
        [&s] { return s.model.fontGroup(); },
        [&s](QVBoxLayout& layout) {
            QWidget* popover = layout.parentWidget();
            layout.addWidget(makeStyleRow(
                QStringLiteral("Face"), new StyleSegmented([&s] { return s.model.textStyles(); }), popover));
            layout.addWidget(makeStyleSectionLabel(QStringLiteral("Weight"), popover));
            layout.addWidget(toggleRow(
                [&s] {
                    // Always two toggles in this order, as `toggleRow` requires: index 0 stays
                    // bold and index 1 italic.
                    return QList<StyleButtonSpec>{s.text.boldToggle(), s.text.italicToggle()};
                },
                popover));
            layout.addWidget(makeStyleSectionLabel(QStringLiteral("Align"), popover));
            layout.addWidget(toggleRow([&s] { return s.text.alignmentToggles(); }, popover));
        },
        parent);
}

QWidget* textBoxGroup(StyleBarServices& s, QWidget* parent) {
    return new StyleGroupButton(
        [&s] { return s.model.textBoxGroup(); },
        [&s](QVBoxLayout& layout) {
            QWidget* popover = layout.parentWidget();
            layout.addWidget(new StyleSwitch([&s] { return s.model.backdropSwitch(); }, popover));
            // Whether padding is enabled is asked inside the function, not once beforehand, so the
            // slider follows the model each time its spec is read.
            layout.addWidget(titledSlider(
                s, [&s] { return s.text.paddingSlider(s.model.textPaddingEnabled()); }, popover));
            layout.addWidget(makeStyleDivider(popover));
            layout.addWidget(new StyleSwitch([&s] { return s.model.wrapSwitch(); }, popover));
            layout.addWidget(makeStyleDivider(popover));
            layout.addWidget(makeStyleRow(QStringLiteral("Callout"),
                                          toggleRow([&s] { return s.text.calloutToggles(); }, nullptr),
                                          popover));
        },
        parent);
}

// The emoji button: the current emoji, opening the emoji picker below it.
class StyleBarEmojiButton : public PillButton, public StyleRefreshable {
public:
    // The popover is a child of the button and goes with it, which lets the callbacks below use
    // `this`.
    StyleBarEmojiButton(StyleBarServices& s, QWidget* parent)
        : PillButton(QSize(25, 22), parent), m_services(s) {
        describe(QStringLiteral("stylebar.emoji.pick"), QStringLiteral("Pick an emoji"),
                 QStringLiteral("Pick an emoji"));
        // The sum comes to 282: the two 14s and the 28 cancel out.
        m_popover = new StylePopover(this, 282 + 2 * 14 - 28);
        m_popover->setObjectName(QStringLiteral("stylebar.emoji.popover"));
        m_popover->contentLayout()->addWidget(new EmojiPicker(
            [this](const QString& emoji) {
                // Writes the emoji first and closes the popover afterwards, so a pick also ends
                // the picker.
                m_services.model.pickEmoji(emoji);
                m_popover->hide();
            },
            m_popover));
        // The button is marked as selected before the popover opens and unmarked from its `closed`
        // signal, not from the pick, so the mark is tied to the popover and not to how it was
        // left.
        connect(this, &QAbstractButton::clicked, this, [this] {
            setSelected(true);
            m_popover->open();
        });
        connect(m_popover, &StylePopover::closed, this, [this] { setSelected(false); });
        refresh();
    }

    // Reads the emoji from the model rather than from the picker's callback, so a change made
    // elsewhere in the document shows here too.
    void refresh() override { setFaceText(m_services.model.emoji(), 15); }

private:
    StyleBarServices& m_services;
    StylePopover* m_popover = nullptr;
};

// The popover runs from the corners through the shadow's controls and the opacity to the border.
// The sliders and the switch read their specs from `s.image`, each on its own.
QWidget* imageStyleGroup(StyleBarServices& s, QWidget* parent) {
    return new StyleGroupButton(
        [&s] { return s.image.group(); },
        [&s](QVBoxLayout& layout) {
            QWidget* popover = layout.parentWidget();
            layout.addWidget(titledSlider(
                s, [&s] { return s.image.cornerSlider(); }, popover));
            layout.addWidget(makeStyleDivider(popover));
            layout.addWidget(new StyleSwitch([&s] { return s.image.shadowSwitch(); }, popover));
            layout.addWidget(titledSlider(
                s, [&s] { return s.image.blurSlider(); }, popover));
            layout.addWidget(titledSlider(
                s, [&s] { return s.image.offsetSlider(); }, popover));
            layout.addWidget(titledSlider(
                s, [&s] { return s.image.opacitySlider(); }, popover));
            layout.addWidget(makeStyleDivider(popover));
            layout.addWidget(titledSlider(
                s, [&s] { return s.image.borderSlider(); }, popover));
            auto* colours = new QWidget;
            auto* row = new QHBoxLayout(colours);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(6);
            for (const QString& hex : ImageStyleModel::borderSwatchHexes()) {
                const QColor color(hex);
                // The selected flag is fixed to false, so these swatches never draw a ring and a
                // refresh leaves them as they are. At 16 px the button measures 22 px.
                auto* swatch = new StyleBarSwatch(
                    [color, hex] {
                        return StyleSwatch{color, hex, false};
                    },
                    16, colours);
                swatch->describe(QStringLiteral("stylebar.image.border.") + hex,
                                 QStringLiteral("Hairline, ") + hex, QStringLiteral("Border colour ") + hex);
                // The model is handed the hex text and not the colour. It is captured by value,
                // since `hex` is only a reference into the list being looped over.
                QObject::connect(swatch, &QAbstractButton::clicked, swatch,
                                 [&s, hex] { s.image.pickBorderSwatch(hex); });
                row->addWidget(swatch);
            }
            auto* well = new ColorWell(
                s.document, QStringLiteral("Change Border"), [&s] { return s.image.borderColor(); },
                [&s](const QColor& c) { s.image.writeBorderColor(c); }, true, colours);
            well->describe(QStringLiteral("stylebar.image.border.custom"), QStringLiteral("Border colour"),
                           QStringLiteral("Border colour"));
            row->addWidget(well);
            layout.addWidget(makeStyleRow(QStringLiteral("Border colour"), colours, popover));
        },
        parent);
}

// The button is sized to its title, which is measured here with the font that the face painter
// uses later. `parent` must not be null, because the font is derived from it.
QWidget* layoutMenu(StyleBarServices& s, QWidget* parent) {
    const QString title = QString::fromLatin1(LayoutMenu::title);
    QFont font = parent->font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    const int textWidth = QFontMetrics(font).horizontalAdvance(title);
    auto* button = new StyleMenuButton(
        QSize(textWidth + 12 + 4 + 8, 22),
        [&s](QMenu& menu) {
            // The items are worked out while the menu is filled, so what is enabled and the key
            // hint match the document and the shortcuts of that moment.
            addLayoutItems(menu, LayoutMenu::items(s.document, keyHint(s, ShortcutAction::tidyUp)));
        },
        parent);
    button->describe(QString::fromLatin1(LayoutMenu::accessibilityID),
                     QString::fromLatin1(LayoutMenu::toolTip), title);
    button->setFacePainter([title, font](QPainter& painter, const QRectF& box, const QColor& foreground) {
        paintStyleSymbol(painter, QStringLiteral("square.grid.2x2"),
                         QRectF(box.left() + 4, box.center().y() - 6, 12, 12), foreground);
        painter.setFont(font);
        painter.setPen(foreground);
        // The text starts at 20 px, the sum of the left margin, the symbol and the gap counted in
        // the button's width.
        painter.drawText(box.adjusted(20, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
    });
    return button;
}

} // namespace

// Two equal keys mean that the existing widget may stay. Only the appearance group is built
// differently from case to case, so its key also says which parts it has: ".colour.opacity" with
// colour and a selection, ".colour" without the selection. Selecting something thus changes the
// key and brings a new popover with the opacity slider. Repeated items such as separators get the
// same key here; `StyleBar::rebuild` numbers them.
QString styleBarItemKey(StyleBarItem item, const CanvasDocument& document) {
    QString key = styleBarItemName(item);
    if (item == StyleBarItem::appearance) {
        const StyleBarContext context = styleBarContext(document);
        key += styleBarShowsColor(document, context) ? QStringLiteral(".colour") : QString();
        key += document.hasSelection() ? QStringLiteral(".opacity") : QString();
    }
    return key;
}

QWidget* makeStyleBarItem(StyleBarItem item, StyleBarServices& s, QWidget* parent) {
    using I = StyleBarItem;
    // There is no default case, so a compiler that checks enum switches can point out an item
    // added without a widget.
    switch (item) {
    case I::appearance:
        return appearanceGroup(s, parent);
    case I::material:
        return materialPicker(s, parent);
    case I::separator:
        return makeStyleBarSeparator(parent);
    case I::arrowGroup:
        return arrowGroup(s, parent);
    case I::shapeGroup:
        return shapeGroup(s, parent);
    case I::strokeSlider:
        return miniSlider(
            s, [&s] { return s.model.strokeSlider(); }, parent);
    case I::fontGroup:
        return fontGroup(s, parent);
    case I::textSizeSlider:
        return miniSlider(
            s, [&s] { return s.model.textSizeSlider(); }, parent);
    case I::textBoxGroup:
        return textBoxGroup(s, parent);
    case I::emojiButton:
        return new StyleBarEmojiButton(s, parent);
    case I::emojiSizeSlider:
        return miniSlider(
            s, [&s] { return s.model.emojiSizeSlider(); }, parent);
    case I::stepSizeSlider:
        return miniSlider(
            s, [&s] { return s.model.stepSizeSlider(); }, parent);
    case I::startStepper:
        return new StyleBarStartStepper(s.model, parent);
    case I::redactionModes:
        return new StyleSegmented([&s] { return s.model.redactionModes(); }, parent);
    case I::blurStrengthSlider:
        return miniSlider(
            s, [&s] { return s.model.blurStrengthSlider(); }, parent);
    case I::lensShapes:
        return new StyleSegmented([&s] { return s.model.lensShapes(); }, parent);
    case I::magnificationSlider:
        return miniSlider(
            s, [&s] { return s.model.magnificationSlider(); }, parent);
    // The hint is looked up inside the spec function, so a changed shortcut appears at the next
    // refresh without building the button again.
    case I::cropButton:
        return new StyleBarSpecButton(
            QSize(23, 22), [&s] { return s.model.cropButton(keyHint(s, ShortcutAction::cropImage)); },
            parent);
    case I::frameMenu:
        // The inspector's frame picker: the same menu, and the address field of a browser frame.
        return new FramePresetPicker(s.document, parent);
    case I::imageStyle:
        return imageStyleGroup(s, parent);
    case I::layoutMenu:
        return layoutMenu(s, parent);
    case I::presetsMenu:
        return makeStylePresetsMenu(s.document, parent);
    // The entries are fetched as the menu is filled, which is also when `addEntriesToMenu`
    // prepares the enabled ones.
    case I::moreActions: {
        auto* button = new StyleMenuButton(
            QSize(23, 22), [&s](QMenu& menu) { addEntriesToMenu(menu, s.menu.entries()); }, parent);
        button->describe(QStringLiteral("stylebar.more"), QStringLiteral("Align, arrange, duplicate, lock"),
                         QStringLiteral("More actions"));
        button->setWhatsThis(QStringLiteral("Align, arrange, duplicate, reset rotation, lock."));
        button->setSymbol(QStringLiteral("ellipsis"));
        return button;
    }
    case I::deleteButton:
        return new StyleBarSpecButton(
            QSize(23, 22),
            [&s] {
                // Puts the key's text in brackets with a leading space, to be joined to the help
                // text: "Del" would become " (Del)".
                return s.menu.deleteButton(QStringLiteral(" (") + deleteSelectionKeyText() +
                                           QLatin1Char(')'));
            },
            parent);
    }
    // Null means that there is no widget for the item. The bar then skips it together with a
    // separator just before it, and keeps the null under the item's key, so it does not ask again
    // while that key stays.
    return nullptr;
}
