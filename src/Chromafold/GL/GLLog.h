#pragma once

#include <QLoggingCategory>

// The GPU renderer reports failures only by absent results and prints nothing. The reasons (no
// context, a shader that does not compile, an incomplete framebuffer) go to this category as info
// messages, which are off unless QT_LOGGING_RULES="vistrola.render.info=true" turns them on.
Q_DECLARE_LOGGING_CATEGORY(chromafoldGL)
