// The craft's reads of the progression: the session's catalogue and player record, and the item
// levels built on them (jump and shield capacity, the craft tier). Static operations of the craft
// in the compiled-code shape; with no session, catalogue or record every level is its lowest.
#pragma once
#include "Game/Core/ProgressionCatalog.h"

ProgressionCatalog_Instance* PlayerCraft_GetProgressionCatalog(void*, const MethodRecord* method);
PlayerProgress_Instance* PlayerCraft_GetPlayerProgress(void*, const MethodRecord* method);
// 3 with item 10 equipped, else 2 with item 4 equipped, else 1 with item 3 unlocked, else 0.
int32_t PlayerCraft_GetJumpLevel(void*, const MethodRecord* method);
// 3 with item 13 equipped, else 2 with item 12 equipped, else 1 with item 11 unlocked, else 0.
int32_t PlayerCraft_GetShieldLevel(void*, const MethodRecord* method);
// 1 without item 2; else 6 to 2 for the highest of items 28 to 24 unlocked; else 1.
int32_t PlayerCraft_GetCraftTier(void*, const MethodRecord* method);
