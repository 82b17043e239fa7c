#pragma once

#include "Chromafold/GL/GLFunctions.h"

// A new 2D texture of one level, sampled linearly and clamped at its edges, holding `pixels`
// (none: contents undefined). The texture is left unbound; 0 where the GL gives no name.
GLuint createGLTexture(GLint internalFormat, int width, int height, GLenum format, GLenum type,
                       const void* pixels);
