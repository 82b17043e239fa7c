#pragma once

#include <QList>
#include <QString>
#include <array>
#include <cstddef>
#include <optional>

// Enumerations whose cases are stored as fixed words (files, preferences, presets, the command
// line). Each enumeration specialises `EnumTexts` with its words in declaration order; the helpers
// below turn a case into its word and back, accepting exactly those words.
template <typename E> struct EnumTexts;

template <typename E> QString rawValue(E value) {
    return QString::fromLatin1(EnumTexts<E>::raw[static_cast<std::size_t>(value)]);
}

template <typename E> std::optional<E> enumFromRawValue(const QString& text) {
    const auto& words = EnumTexts<E>::raw;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (text == QLatin1String(words[i])) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

template <typename E> QList<E> allCases() {
    QList<E> cases;
    for (std::size_t i = 0; i < EnumTexts<E>::raw.size(); ++i) {
        cases.append(static_cast<E>(i));
    }
    return cases;
}
