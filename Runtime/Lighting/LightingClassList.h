// The lighting classes: their part of the player's one class list (Runtime/Player/PlayerClasses.cpp).
// Test environments register from it too.
#pragma once
#include "Runtime/Lighting/FlareTransfer.h"
#include "Runtime/Lighting/HaloTransfer.h"
#include "Runtime/Lighting/LensFlareTransfer.h"
#include "Runtime/Lighting/LightTransfer.h"
#include "Runtime/Lighting/LightmapSettingsTransfer.h"
#include "Runtime/Lighting/RenderSettingsTransfer.h"
#include "Runtime/Lighting/SkyboxTransfer.h"

#define VEXEL_LIGHTING_CLASS_LIST(CLASS)                                                                   \
    CLASS(Light, &Light::InitializeClass, nullptr, &Light::CleanupClass)                                   \
    CLASS(RenderSettings, &RenderSettings::InitializeClass, nullptr, &RenderSettings::CleanupClass)        \
    CLASS(Skybox, nullptr, nullptr, nullptr)                                                               \
    CLASS(Flare, nullptr, nullptr, nullptr)                                                                \
    CLASS(Halo, &Halo::InitializeClass, nullptr, nullptr)                                                  \
    CLASS(LensFlare, &LensFlare::InitializeClass, nullptr, nullptr)                                        \
    CLASS(FlareLayer, nullptr, nullptr, nullptr)                                                           \
    CLASS(LightmapSettings, &LightmapSettings::InitializeClass, nullptr, &LightmapSettings::CleanupClass)
