#pragma once

#include <string>
#include <string_view>

// The GLSL 330 source of every pass the GPU renderer runs, compiled at run time. The entry points:
// vertex "fullscreenVertex" and "meshVertex"; fragment "backdropFragment", "meshFragmentOklab",
// "meshFragmentPlain", "packFragment", "studioFragment", "chromaticAberrationFragment",
// "filmGrainFragment", "exposureContrastFragment", "colorBalanceFragment", "glassFragment",
// "watercolorFragment" and "progressiveBlurFragment". A fragment entry reads its parameter block
// from the uniform block bound at point 0 and its source picture from texture unit 0.
const char* meshShaderSource();

// The text one shader of the program is compiled from: the source with the entry selected and
// the given "#define" lines ahead of it.
std::string meshShaderProgramText(std::string_view entry, std::string_view defines = {});
