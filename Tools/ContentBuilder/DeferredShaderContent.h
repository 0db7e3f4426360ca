// The hidden shaders of the deferred shading path and the graphics settings that name them:
// "Hidden/Internal-DeferredShading" (pass 0 one light from the G-buffer, blended by "_SrcBlend" and
// "_DstBlend", in variants for "DIRECTIONAL", "POINT" and "SPOT", each with "VEXEL_HDR_ON" for the
// linear light buffer of an HDR camera and without it for the exp2(-light) encoding of the others;
// pass 1 the final copy of "_LightBuffer" into the camera's target, decoding that encoding and leaving
// background pixels alone) and "Hidden/Internal-DeferredReflections" (pass 0 the skybox reflection
// of "vexel_SpecCube0" weighted by the G-buffer's specular colour; pass 1 adds
// "_CameraReflectionsTexture" into the light buffer).
#pragma once
#include <cstdint>
#include <string>

struct BuiltinShaderContent;

enum : int64_t { kDeferredShadingShaderPathID = 3400, kDeferredReflectionsShaderPathID = 3401 };

BuiltinShaderContent MakeDeferredShadingShader();
BuiltinShaderContent MakeDeferredReflectionsShader();

// The GLSL (through the validator, every variant) and Metal checks; false with the reason.
bool CheckDeferredShaderPrograms(std::string& error);
