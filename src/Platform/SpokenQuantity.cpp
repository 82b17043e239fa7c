/*
 * Joins a number's text to its unit word, choosing singular or plural from the text alone. The
 * whole-number overload turns its value into text first and then takes the same path, so a missing
 * value arrives there as a dash and gets no unit.
 */
#include "Platform/SpokenQuantity.h"

#include "Platform/WholeNumber.h"

namespace {

struct UnitWords {
    const char* one;
    const char* many;
};

UnitWords wordsOf(SpokenUnit unit) {
    switch (unit) {
    case SpokenUnit::none:
        break;
    case SpokenUnit::pixels:
        return {"pixel", "pixels"};
    case SpokenUnit::degrees:
        return {"degree", "degrees"};
    case SpokenUnit::percent:
        return {"percent", "percent"};
    case SpokenUnit::times:
        return {"times", "times"};
    }
    return {"", ""};
}

} // namespace

QString spokenQuantity(const QString& number, SpokenUnit unit) {
    const UnitWords words = wordsOf(unit);
    if (unit == SpokenUnit::none || number == QStringLiteral("\u2014")) {
        return number;
    }
    // Compares text, not value: "1" gives "1 pixel" but "1.0" gives "1.0 pixels".
    const bool one = number == QLatin1String("1") || number == QLatin1String("-1");
    return number + QLatin1Char(' ') + QLatin1String(one ? words.one : words.many);
}

QString spokenQuantity(const std::optional<qint64>& number, SpokenUnit unit) {
    return spokenQuantity(wholeNumberText(number), unit);
}
