#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// A moment as the locale writes it with its medium date and short time styles ("Mar 4, 2025,
// 9:05 AM" in English, "04.03.2025, 09:05" in German), in the time's own offset from UTC.
QString mediumDateShortTime(const QDateTime& time, const QLocale& locale = QLocale());
