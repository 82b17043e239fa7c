/*
 * Creates a single-level texture, optionally filled, ready to be sampled or rendered into.
 */
#include "Chromafold/GL/GLTexture.h"

GLuint createGLTexture(GLint internalFormat, int width, int height, GLenum format, GLenum type,
                       const void* pixels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // With the top level set to 0, the one image below makes the texture complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, pixels);
    // Whatever the active unit had bound before is not restored.
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}
