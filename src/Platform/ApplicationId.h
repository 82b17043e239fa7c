#pragma once

// The one reverse-DNS name of the program: its name on the session bus, the name of its desktop
// entry, its icon and its AppStream metainfo, and of the entry that starts it at login.
inline constexpr const char* applicationId = "app.vistrola.Vistrola";
