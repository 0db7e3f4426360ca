// "Hidden/Internal-PrePassLighting": the legacy deferred path's lighting shader, named by the
// graphics settings' legacy deferred entry. Pass 0 multiplies a light into an LDR light buffer
// (cleared to white), pass 1 adds it to an HDR one (cleared to black). Each evaluates a light of
// colour "_LightColor" from direction "_LightDir" on the normal read from "_CameraNormalsTexture"
// (stored as n * 0.5 + 0.5) at the fragment's screen position.
#pragma once
#include <cstdint>
#include <string>

struct BuiltinShaderContent;

enum : int64_t { kPrePassLightingShaderPathID = 3410 };

BuiltinShaderContent MakePrePassLightingShader();

// The GLSL (through the validator) and Metal checks of its programs; false with the reason.
bool CheckPrePassLightingShaderPrograms(std::string& error);
