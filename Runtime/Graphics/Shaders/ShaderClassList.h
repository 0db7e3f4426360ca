// The shader asset, the shader name lookup and the shader variant collections: the shader layer's
// part of the player's one class list (Runtime/Player/PlayerClasses.cpp), after the text asset the
// shader derives from. Test environments register from it too.
#pragma once
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Shaders/ShaderVariantCollectionTransfer.h"

#define VEXEL_SHADER_CLASS_LIST(CLASS)               \
    CLASS(Shader, nullptr, nullptr, nullptr)       \
    CLASS(ScriptMapper, nullptr, nullptr, nullptr) \
    CLASS(ShaderVariantCollection, nullptr, nullptr, nullptr)
