#pragma once

#include <QString>

// The preference keys of the onboarding aids: the welcome card, the tool hint bar, the what's-new
// card and the first-use tips. Whoever shows a switch or a button for one of them writes the key
// directly; the views follow the preference store's change signal, so no extra notice is needed.
namespace OnboardingKeys {

// Boolean, false when absent: the welcome card was dismissed. While false the card shows.
inline const QString hasSeenWelcome = QStringLiteral("vistrola.hasSeenWelcome");
// Boolean, true when absent: the one-line hint of the armed tool shows under the canvas.
inline const QString showToolHints = QStringLiteral("vistrola.showToolHints");
// Boolean, true when absent (a value that is not a Boolean also counts as on): first-use tips show.
// The General settings tab's switch "Show a tip the first time each tool is used" writes it.
inline const QString tipsEnabled = QStringLiteral("vistrola.tips.enabled");
// List of texts, empty when absent: the ids of the tips the user dismissed, sorted.
inline const QString tipsSeen = QStringLiteral("vistrola.tips.seen");
// Text, empty when absent: the version whose what's-new card was last dismissed (or first run).
inline const QString whatsNewLastSeen = QStringLiteral("vistrola.whatsNew.lastSeen");

} // namespace OnboardingKeys
