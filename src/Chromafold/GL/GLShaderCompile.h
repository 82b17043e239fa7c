#pragma once

#include "Chromafold/GL/GLFunctions.h"

#include <QByteArray>

// Drops every error the GL has recorded, so that the next check sees only the work after it.
void clearGLErrors();

// The text of a GLSL file compiled into the program (the Shaders folder beside this one); empty,
// said under the GL category, when the build lacks it.
QByteArray shaderResource(const char* name);

// Compiles one shader stage; 0 when the driver refuses it, with its log under the GL category.
GLuint compileGLShader(GLenum stage, const char* source, const QByteArray& name);

// Links a program of the two stages (which stay the caller's); 0 when it does not link, said under
// the GL category.
GLuint linkGLProgram(GLuint vertex, GLuint fragment, const QByteArray& name);
