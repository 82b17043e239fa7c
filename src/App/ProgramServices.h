#pragma once

// Connects the libraries to each other at start-up, before any window or command runs: what one
// library asks for through a hook, another provides here. Safe to call more than once.
void installServices();
