/*
 * Writes a moment as text through ICU, falling back to Qt's short format when ICU gives no
 * formatter and to an empty string for an invalid time.
 */
#include "Platform/MediumDateTime.h"

#include <memory>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/unistr.h>

QString mediumDateShortTime(const QDateTime& time, const QLocale& locale) {
    if (!time.isValid()) {
        return {};
    }
    // Qt has no medium date style ("Mar 4, 2025"); ICU's locale data has it.
    const icu::Locale icuLocale(locale.name().toLatin1().constData());
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
        icu::DateFormat::kMedium, icu::DateFormat::kShort, icuLocale));
    if (!format) {
        return locale.toString(time, QLocale::ShortFormat);
    }
    // Qt gives the offset in seconds and ICU takes milliseconds: an hour east is 3600, so 3600000.
    // The format owns the zone from here on.
    format->adoptTimeZone(new icu::SimpleTimeZone(time.offsetFromUtc() * 1000, icu::UnicodeString(u"local")));
    icu::UnicodeString text;
    format->format(static_cast<UDate>(time.toMSecsSinceEpoch()), text);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.getBuffer()), text.length());
}
