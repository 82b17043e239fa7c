/*
 * Converts canvas ratios between typed text, names, labels and sizes. parseRatio() is the gate for
 * typed input, and syncedRatioFields() also uses it to check that the text it offers gives the
 * lock again. Names come from a fixed table and pop-up choices from the presets, each with its own
 * tolerance, so a ratio can have a name and still match no preset.
 */
#include "Editor/View/CanvasRatio.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct NamedRatio {
    double ratio;
    const char* title;
};

// Neighbouring ratios lie more than 0.04 apart, so at most one is within ratioName()'s tolerance
// of 0.005. Entries closer than 0.01 would make the order matter.
constexpr std::array<NamedRatio, 15> ratioNameTable{{
    {21.0 / 9, "21:9"},
    {2, "2:1"},
    {16.0 / 9, "16:9"},
    {16.0 / 10, "16:10"},
    {3.0 / 2, "3:2"},
    {4.0 / 3, "4:3"},
    {5.0 / 4, "5:4"},
    {1, "1:1"},
    {4.0 / 5, "4:5"},
    {3.0 / 4, "3:4"},
    {2.0 / 3, "2:3"},
    {10.0 / 16, "10:16"},
    {9.0 / 16, "9:16"},
    {1.0 / 2, "1:2"},
    {9.0 / 21, "9:21"},
}};

// A number read whole in C-locale syntax after trimming spaces and tabs (not line breaks).
std::optional<double> readNumber(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (first < last && blank(text[first])) {
        ++first;
    }
    while (last > first && blank(text[last - 1])) {
        --last;
    }
    const QStringView number = QStringView(text).mid(first, last - first);
    // Other white space (line breaks) is not trimmed and fails the number.
    if (number.isEmpty() || number.front().isSpace() || number.back().isSpace()) {
        return std::nullopt;
    }
    // "1,000" is no number here: the C locale would read its comma as a thousands separator.
    QLocale plain = QLocale::c();
    plain.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = plain.toDouble(number, &ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

std::optional<double> parseRatio(const QString& width, const QString& height) {
    const std::optional<double> w = readNumber(width);
    const std::optional<double> h = readNumber(height);
    // The > 0 tests refuse NaN, but infinity passes them and needs isfinite.
    if (!w || !h || !std::isfinite(*w) || !std::isfinite(*h) || !(*w > 0) || !(*h > 0)) {
        return std::nullopt;
    }
    const double ratio = *w / *h;
    // Both bounds are allowed: 1 over 40 is 0.025. A quotient that overflows to infinity fails
    // here too.
    if (!(ratio >= 0.025 && ratio <= 40)) {
        return std::nullopt;
    }
    return ratio;
}

std::optional<QString> ratioName(double ratio) {
    for (const NamedRatio& named : ratioNameTable) {
        // 1.78 is 0.0022 away from 16/9 and reads "16:9"; 1.79 is 0.012 away and has no name.
        if (std::abs(named.ratio - ratio) < 0.005) {
            return QString::fromLatin1(named.title);
        }
    }
    return std::nullopt;
}

// Expects a positive ratio, as the lower branch divides by it.
QString ratioLabel(double ratio) {
    return ratio >= 1 ? QString::asprintf("%.2f:1", ratio) : QString::asprintf("1:%.2f", 1 / ratio);
}

double presetRatio(const CanvasPreset& preset) {
    // The floor of 1 keeps a zero height from dividing by zero.
    return preset.size.width() / std::max(1.0, preset.size.height());
}

const QList<CanvasPreset>& uniqueRatioPresets() {
    // Built once, on the first call. Sizes of 1920 by 1080 and 1280 by 720 would share a ratio, so
    // only the earlier one would stay.
    static const QList<CanvasPreset> presets = [] {
        QList<CanvasPreset> kept;
        for (const CanvasPreset& preset : CanvasPreset::all()) {
            const bool seen = std::any_of(kept.begin(), kept.end(), [&](const CanvasPreset& other) {
                return std::abs(presetRatio(other) - presetRatio(preset)) < 0.001;
            });
            if (!seen) {
                kept.append(preset);
            }
        }
        return kept;
    }();
    return presets;
}

QString ratioChoiceTitle(const CanvasPreset& preset) {
    const double ratio = presetRatio(preset);
    return ratioName(ratio).value_or(ratioLabel(ratio));
}

QString ratioPopupTitle(std::optional<double> lock) {
    if (!lock) {
        return QStringLiteral("Free");
    }
    for (const CanvasPreset& preset : uniqueRatioPresets()) {
        if (std::abs(presetRatio(preset) - *lock) < 0.001) {
            return ratioChoiceTitle(preset);
        }
    }
    // Reached also by a ratio that has a name in the table but no preset of its own.
    return QStringLiteral("Custom");
}

std::pair<QString, QString> syncedRatioFields(std::optional<double> lock, const QString& width,
                                              const QString& height) {
    if (!lock) {
        return {};
    }
    const auto readsBack = [&](const QString& w, const QString& h) {
        const std::optional<double> ratio = parseRatio(w, h);
        return ratio && std::abs(*ratio - *lock) < 1e-6;
    };
    // Fields that already mean the lock are left as typed: "32" and "18" stay for a lock of 16/9
    // and don't turn into "16" and "9".
    if (readsBack(width, height)) {
        return {width, height};
    }
    const QString text = ratioName(*lock).value_or(ratioLabel(*lock));
    const QStringList parts = text.split(u':');
    // Names and labels are rounded, so they must read back too. A lock of 2.5 gives "2.50" and
    // "1"; a lock of 1.78 is named "16:9", which is too far off, so it ends as "1.78" and "1".
    if (parts.size() == 2 && readsBack(parts[0], parts[1])) {
        return {parts[0], parts[1]};
    }
    return {QString::number(*lock, 'g', QLocale::FloatingPointShortest), QStringLiteral("1")};
}

// Width 1000 with a lock of 1.5 gives height 667. The typed side itself is not rounded, and a lock
// of zero or less counts as none.
QSizeF sizeForWidth(double width, QSizeF current, std::optional<double> lock) {
    const double height = lock && *lock > 0 ? std::round(width / *lock) : current.height();
    return {width, height};
}

// Multiplies where sizeForWidth() divides: height 333 with a lock of 1.5 gives 499.5, rounded to
// 500.
QSizeF sizeForHeight(double height, QSizeF current, std::optional<double> lock) {
    const double width = lock && *lock > 0 ? std::round(height * *lock) : current.width();
    return {width, height};
}
