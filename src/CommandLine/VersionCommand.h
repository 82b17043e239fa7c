#pragma once

#include <QString>

// The version compiled into this build, or "dev" when it has none.
QString cliVersionString();
