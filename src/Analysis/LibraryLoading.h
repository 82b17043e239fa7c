#pragma once

#include <dlfcn.h>

// Libraries that only one command needs are opened when it first runs rather than at every start of
// the program: each one, and the libraries it needs in turn, adds to what a command spends before it
// starts its work.

// Looks `name` up in a library dlopen() gave; false when the library lacks it.
template <typename Function> bool resolveEntry(void* library, const char* name, Function& entry) {
    entry = reinterpret_cast<Function>(dlsym(library, name));
    return entry != nullptr;
}

// Opens one of the program's own modules, `fileName`, from beside the running executable (the
// build tree) or else from the program's installed module folder relative to it; never from a
// folder the current directory or the environment names. Null when neither opens.
void* openProgramModule(const char* fileName);

// Gives back the resident pages of the machine code of the opened library that holds `address`
// (one of its functions): they stay in the system's file cache and come back on their next use.
// Only the code is let go, never data the loader or the library wrote. For a library whose work is
// done for a while: otherwise the pages it ran stay counted in the program's resident memory.
void releaseLibraryCode(const void* address);
