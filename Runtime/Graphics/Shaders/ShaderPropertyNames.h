// Shader property ids from script strings, for the script bindings of materials and shaders.
#pragma once
#include <cstdint>
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

// -1 for a null string; otherwise the property id of the string's UTF-8 text.
int32_t ShaderPropertyNameToID(ScriptingStringPtr name);
