#pragma once

#include <QString>

// The folder every test writes into: a private temporary folder made before the application
// object, which also holds the XDG config, data, cache and runtime folders, so that tests never
// read or write the user's preferences or files.
QString testScratchFolder();
