// The procedural material and texture classes: their part of the player's one class list
// (Runtime/Player/PlayerClasses.cpp), after the material and texture classes they derive from.
// Test environments register from it too.
#pragma once
#include "Runtime/Graphics/Procedural/ProceduralMaterialTransfer.h"
#include "Runtime/Graphics/Procedural/ProceduralTextureTransfer.h"

#define VEXEL_PROCEDURAL_CLASS_LIST(CLASS)                \
    CLASS(ProceduralMaterial, nullptr, nullptr, nullptr) \
    CLASS(ProceduralTexture, nullptr, nullptr, nullptr)
