#pragma once

#include "Platform/SpokenQuantity.h"

#include <QColor>
#include <QList>
#include <QString>
#include <algorithm>
#include <functional>

// The style bar's controls as data, so their texts, values and undo steps are tested without
// widgets and the widgets only draw them. Each is worked out from the document when asked.

// One segment of a row of choices.
struct StyleChoice {
    QString identifier; // "stylebar.arrow.style.arc"
    QString title;      // tooltip, and the spoken label unless `label` is set
    QString symbol;     // the symbol name of the face ("arrow.turn.up.right")
    QString label;
    bool selected = false;
    std::function<void()> select;

    QString spokenLabel() const { return label.isEmpty() ? title : label; }
};

// A slider: `title` heads a popover slider and is the help text of a bar slider; the undo step of
// a drag is "Change " followed by it. `write` changes the document and records nothing.
struct StyleSliderSpec {
    QString identifier;
    QString title;
    QString symbol; // bar sliders only
    double minimum = 0;
    double maximum = 1;
    bool enabled = true;
    // Why a disabled slider cannot be moved, shown as its tooltip; empty otherwise.
    QString disabledReason;
    std::function<double()> value;
    std::function<void(double)> write;
    // The text shown beside the slider ("6", "45%") and the same value in words with its unit, as
    // assistive tools read it ("6 pixels", "45 percent").
    std::function<QString(double)> display;
    std::function<QString(double)> spoken;

    QString undoName() const { return QStringLiteral("Change ") + title; }
    // The value in words; the text shown where a slider has no words of its own.
    QString spokenText(double v) const { return spoken ? spoken(v) : display(v); }
    // One twentieth of the range, for assistive increments.
    double step() const { return (maximum - minimum) / 20; }
    double clamped(double v) const { return std::clamp(v, minimum, maximum); }
};

struct StyleSwitchSpec {
    QString identifier;
    QString title;
    bool on = false;
    bool enabled = true;
    std::function<void(bool)> set; // records its own step
};

// The face and spoken texts of a group button that opens a popover.
struct StyleGroupSpec {
    QString title;
    QString help;
    QString identifier;
    QString value;
    bool active = false;
    QString symbol; // empty when the face is drawn otherwise (the colour swatch)

    // "Opens the appearance control".
    QString hint() const {
        return QStringLiteral("Opens the ") + title.toLower() + QStringLiteral(" control");
    }
};

// A plain icon button of the bar or a toggle of the text controls.
struct StyleButtonSpec {
    QString identifier;
    QString symbol;
    QString help;
    QString label;
    bool selected = false;
    bool enabled = true;
    std::function<void()> press;
    bool isToggle = true; // read as checked or not by assistive tools; false for a plain command
};

// A line of the More actions menu.
struct StyleMenuEntry {
    enum class Role { section, command, divider, imageSection };
    Role role = Role::command;
    QString title;
    QString symbol;
    bool enabled = true;
    std::function<void()> run;
    QList<StyleMenuEntry> children; // a section's commands
    // What a command does, or why it cannot be chosen while it is disabled; none when empty.
    QString toolTip = {};
    // Lets the command get ready as the menu offering it opens; none when empty.
    std::function<void()> prepare = {};
};

// A colour swatch of a palette.
struct StyleSwatch {
    QColor color;
    QString hex;
    bool selected = false;
};

// Whole numbers of the bar's read-outs: the fraction cut off, "—" for a number that is not finite.
QString truncatedText(double value);
// value × 100 cut to a whole number and "%".
QString percentText(double fraction);
// The number `truncatedText` shows, in words with its unit: "6 pixels", "1 pixel".
QString truncatedSpoken(double value, SpokenUnit unit);
// What `percentText` shows, in words: "85 percent".
QString percentSpoken(double fraction);
