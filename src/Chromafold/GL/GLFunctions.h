#pragma once

// OpenGL 3.3 core entry points, called directly: the GL library of the system (glvnd) dispatches
// them to whichever context is current on the thread, made by Qt or by EGL alike.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
