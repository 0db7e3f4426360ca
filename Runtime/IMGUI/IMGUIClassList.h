// The immediate-mode GUI's classes, the legacy GUI elements: its part of the player's one class
// list (Runtime/Player/PlayerClasses.cpp). Test environments register from it too.
#pragma once
#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUITexture.h"

// CLASS(Type, initialize, postInitialize, cleanup). The layer's callbacks make and free the
// element registry; the texture's cleanup forgets the shared GUI texture material.
#define VEXEL_IMGUI_CLASS_LIST(CLASS)                                                         \
    CLASS(GUIElement, nullptr, nullptr, nullptr)                                              \
    CLASS(GUILayer, &GUILayer::InitializeClass, nullptr, &GUILayer::CleanupClass)             \
    CLASS(GUITexture, nullptr, nullptr, &GUITexture::CleanupClass)
