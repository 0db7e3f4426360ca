// ImageEffectHelpers: the distortion routine the twirl and vortex effects share (a rotation around
// a centre within a radius, in texture coordinates) and two outdated blit forwarders.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Objects/Object.h"

// The distortion shaders' property names.
constexpr const char* kRotationMatrixProperty = "_RotationMatrix";
constexpr const char* kCenterRadiusProperty = "_CenterRadius";
constexpr const char* kAngleProperty = "_Angle";

extern ManagedClassRecord ImageEffectHelpers_Class;

// angle in degrees; centre and radius in texture coordinates. A source stored upside down (negative
// texel height) turns the angle round and mirrors the centre.
void ImageEffectHelpers_DrawRotationDistortion(void*, VexelEngine::Object_Instance* material, VexelEngine::Object_Instance* source,
                                               VexelEngine::Object_Instance* destination, float angle, VexelEngine::Vector2 center,
                                               VexelEngine::Vector2 radius, const MethodRecord* method);
void ImageEffectHelpers_CopyImage(void*, VexelEngine::Object_Instance* source, VexelEngine::Object_Instance* destination, const MethodRecord* method);
void ImageEffectHelpers_CopyImageWithMaterial(void*, VexelEngine::Object_Instance* material, VexelEngine::Object_Instance* source,
                                              VexelEngine::Object_Instance* destination, const MethodRecord* method);

void DefineImageEffectHelpersClass(ManagedImage* image);
