#pragma once

// Whether the desktop asks for less motion, read anew at every call: VISTROLA_REDUCE_MOTION ("1"
// on, "0" off) wins; otherwise KDE's animation speed of 0 counts as a request.
bool reduceMotion();
