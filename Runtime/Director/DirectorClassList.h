// The director's classes: their part of the player's one class list (Runtime/Player/PlayerClasses.cpp).
// Test environments register from it too.
#pragma once
#include "Runtime/Director/DirectorPlayer.h"
#include "Runtime/Objects/GameObjects/GameObjectTransfer.h"

#define VEXEL_DIRECTOR_CLASS_LIST(CLASS) \
    CLASS(DirectorPlayer, &DirectorPlayer::InitializeClass, nullptr, &DirectorPlayer::CleanupClass)
