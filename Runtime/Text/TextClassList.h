// The text module's classes: its part of the player's one class list
// (Runtime/Player/PlayerClasses.cpp). Test environments register from it too.
#pragma once
#include "Runtime/Text/FontTransfer.h"
#include "Runtime/Text/TextMeshTransfer.h"

#define VEXEL_TEXT_CLASS_LIST(CLASS)                                                                       \
    CLASS(Font, &Font::InitializeClass, nullptr, &Font::CleanupClass)                                      \
    CLASS(TextMesh, nullptr, &TextMesh::InitializeClass, nullptr)
