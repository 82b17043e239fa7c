#pragma once

// The quick-share card as assistive technologies see it: one element, "Captured screenshot",
// whose named actions are the card's buttons ("Edit", "Delete", "Copy", "Save", "Close", then
// "Pin" or "Unpin"), so that its hover-only controls are never out of reach.
namespace QuickShareCardAccessibility {

// Installs the card's accessible interface (once per program).
void install();

} // namespace QuickShareCardAccessibility
