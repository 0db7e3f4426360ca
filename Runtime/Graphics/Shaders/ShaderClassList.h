// The shader asset and the shader name lookup: the shader layer's part of the player's one class
// list (Runtime/Player/PlayerClasses.cpp), after the text asset the shader derives from. Test
// environments register from it too.
#pragma once
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Shader.h"

#define VEXEL_SHADER_CLASS_LIST(CLASS)          \
    CLASS(Shader, nullptr, nullptr, nullptr) \
    CLASS(ScriptMapper, nullptr, nullptr, nullptr)
