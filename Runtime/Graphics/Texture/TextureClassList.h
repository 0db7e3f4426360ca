// The texture module's classes: its part of the player's one class list
// (Runtime/Player/PlayerClasses.cpp). Test environments register from it too.
#pragma once
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/LowerResBlitTexture.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2DTransfer.h"
#include "Runtime/Graphics/Texture/Texture3D.h"

#define VEXEL_TEXTURE_CLASS_LIST(CLASS)       \
    CLASS(Texture, nullptr, nullptr, nullptr)   \
    CLASS(Texture2D, nullptr, nullptr, nullptr) \
    CLASS(RenderTexture, nullptr, nullptr, nullptr) \
    CLASS(Cubemap, nullptr, nullptr, nullptr)   \
    CLASS(Texture3D, nullptr, nullptr, nullptr) \
    CLASS(LowerResBlitTexture, nullptr, nullptr, nullptr)
