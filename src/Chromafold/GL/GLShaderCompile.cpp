/*
 * Compiles and links GLSL and reads its source from the Qt resources. Failures are logged and come
 * back as 0 or empty text, with the failed GL object already deleted, so callers test only the
 * result. These functions need a current context, except for the resource read.
 */
#include "Chromafold/GL/GLShaderCompile.h"

#include "Chromafold/GL/GLLog.h"

#include <QFile>

// glGetError returns and clears one flag per call, and several may be set, hence the loop.
void clearGLErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

QByteArray shaderResource(const char* name) {
    QFile file(QStringLiteral(":/shaders/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qCInfo(chromafoldGL) << "shader source" << name << "is missing:" << file.errorString();
        return {};
    }
    return file.readAll();
}

GLuint compileGLShader(GLenum stage, const char* source, const QByteArray& name) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        // A longer log is cut to fit, with its closing zero.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        qCInfo(chromafoldGL) << "shader" << name << "does not compile:" << log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint linkGLProgram(GLuint vertex, GLuint fragment, const QByteArray& name) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        qCInfo(chromafoldGL) << "program" << name << "does not link";
        glDeleteProgram(program);
        return 0;
    }
    return program;
}
