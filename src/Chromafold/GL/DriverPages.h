#pragma once

// Hands back the resident pages of the OpenGL driver's code once no context uses it. A software
// driver's shader compiler (libLLVM, some 60 MiB) cannot be unloaded once loaded, so it would stay
// in the process's resident memory for the rest of the run although nothing runs it; its code
// pages are clean copies of the file, and the next context reads them in again as it needs them.
void pageOutGLDriverCode();
