// SingleShaderEffectBase: the base of the effects that need exactly one shader. It checks the
// device once in Start, makes its material on first use (hide flags 61) and destroys it when the
// component is switched off.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Objects/Object.h"

struct SingleShaderEffectBase_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::Object_Instance* shader;          // set in the scene
    VexelEngine::Object_Instance* effectMaterial;  // made from the shader on first use
};

// Hidden and not saved.
constexpr int32_t kSingleShaderHideFlags = 61;

extern ManagedClassRecord SingleShaderEffectBase_Class;

void SingleShaderEffectBase_Start(SingleShaderEffectBase_Instance* self, const MethodRecord* method);
VexelEngine::Object_Instance* SingleShaderEffectBase_GetMaterial(SingleShaderEffectBase_Instance* self, const MethodRecord* method);
void SingleShaderEffectBase_OnDisable(SingleShaderEffectBase_Instance* self, const MethodRecord* method);

// The base's two fields, for the builders of the derived classes' records.
void DefineSingleShaderEffectBaseClass(ManagedImage* image);
