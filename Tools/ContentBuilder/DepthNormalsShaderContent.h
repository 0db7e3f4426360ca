// The built-in shaders of the depth-normals textures: "Hidden/Camera-DepthNormalTexture" (the
// replacement shader the camera draws its depth-normals texture with; one subshader for
// "RenderType" "Opaque") and "Hidden/Internal-CombineDepthNormals" (the deferred paths' full-screen
// combine of "_CameraDepthTexture" and the normals of "_CameraGBufferTexture2"). Both write the
// same encoding: the view-space normal's stereographic projection in red and green, and the linear
// depth over the far plane as two bytes in blue (high) and alpha (low).
#pragma once
#include <cstdint>
#include <string>

struct BuiltinShaderContent;

enum : int64_t { kCameraDepthNormalsShaderPathID = 3200, kCombineDepthNormalsShaderPathID = 3201 };

BuiltinShaderContent MakeCameraDepthNormalsShader();
BuiltinShaderContent MakeCombineDepthNormalsShader();

// The GLSL (through the validator) and Metal checks of both shaders' programs; false with the
// reason.
bool CheckDepthNormalsShaderPrograms(std::string& error);
