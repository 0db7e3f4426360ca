// The sprite classes: their part of the player's one class list (Runtime/Player/PlayerClasses.cpp),
// after the renderer base and the textures and materials they draw with. Test environments
// register from it too.
#pragma once
#include "Runtime/Graphics/Sprites/SpriteTransfer.h"

#define VEXEL_SPRITE_CLASS_LIST(CLASS)                                                                     \
    CLASS(Sprite, nullptr, nullptr, nullptr)                                                               \
    CLASS(SpriteRenderer, &SpriteRenderer::InitializeClass, nullptr, &SpriteRenderer::CleanupClass)
