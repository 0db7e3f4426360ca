// The material class: the material layer's part of the player's one class list
// (Runtime/Player/PlayerClasses.cpp), after the shader it builds from. Test environments register
// from it too.
#pragma once
#include "Runtime/Graphics/Materials/MaterialTransfer.h"

#define VEXEL_MATERIAL_CLASS_LIST(CLASS) CLASS(Vexel::Material, nullptr, nullptr, &Vexel::Material::CleanupClass)
