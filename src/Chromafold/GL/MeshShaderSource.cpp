/*
 * Joins the GLSL version line, which has to come first, an entry selector and the caller's defines
 * to source text loaded once.
 */
#include "Chromafold/GL/MeshShaderSource.h"

#include "Chromafold/GL/GLShaderCompile.h"

const char* meshShaderSource() {
    static const QByteArray text = shaderResource("Mesh.glsl");
    return text.constData();
}

std::string meshShaderProgramText(std::string_view entry, std::string_view defines) {
    std::string text = "#version 330 core\n#define ENTRY_";
    text += entry;
    text += " 1\n";
    text += defines;
    text += meshShaderSource();
    return text;
}
