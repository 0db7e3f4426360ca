// The text work on a combined GLSL source before it reaches the driver: splitting it into stage
// texts, splitting a stage text into its directive header and body, and the patches for the
// driver at hand (fragment precision, the Adreno define, the PowerVR cube-LOD workaround).
#pragma once
#include <cstdint>
#include <string>

struct GlslStageTextsGLES
{
    std::string vertex, fragment, geometry, hull, domain;
};

// Cuts the "#ifdef VERTEX", FRAGMENT, GEOMETRY, DOMAIN and HULL blocks out of the source; what
// remains is shared text that goes in front of the vertex and fragment texts (and of a geometry,
// domain or hull block longer than 2 characters). Each text is trimmed of spaces, tabs and line ends.
GlslStageTextsGLES SplitGlslStagesGLES(const std::string& source);

// The leading whitespace and "#" directive lines of a text, and the rest.
void SplitGlslHeaderGLES(const std::string& text, std::string& header, std::string& body);

// With `isAdreno`, "#define VEXEL_ADRENO_ES3 1\n" between header and body; else the text unchanged.
std::string PatchGlslAdrenoGLES(const std::string& text, bool isAdreno);

// The fragment text for the driver: on ES levels a default float precision after the header
// (highp with high fragment precision, else mediump) unless the text declares one, and the Adreno
// patch; desktop levels keep the text. With `cubeLodWorkaround` the cube-LOD replacement follows.
std::string PatchGlslFragmentGLES(const std::string& text, int32_t level, bool hasHighPrecisionFragment, bool isAdreno,
                                  bool cubeLodWorkaround);

// Turns textureCubeLodEXT into textureCubeLod plus three spaces and textureCubeGradEXT into
// textureCubeGradARB, in place, keeping the length; false when the text has neither.
bool PatchTextureCubeLodGLES(std::string& text);
