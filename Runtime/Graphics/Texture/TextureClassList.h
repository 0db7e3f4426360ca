// The texture module's classes: its part of the player's one class list
// (Runtime/Player/PlayerClasses.cpp). Test environments register from it too.
#pragma once
#include "Runtime/Graphics/Texture/Texture2DTransfer.h"

#define VEXEL_TEXTURE_CLASS_LIST(CLASS)     \
    CLASS(Texture, nullptr, nullptr, nullptr) \
    CLASS(Texture2D, nullptr, nullptr, nullptr)
