// GameRules: a script behaviour with no state whose static checks the name-entry screens and the
// world code share: world names, wrapping an int into a range and the larger of two doubles.
#pragma once
#include "Game/GameScript.h"

// The extension of a user world's file (the world files use the same).
constexpr const char* kWorldFileExtension = ".vxw";
// The refusals of ValidateWorldName.
constexpr const char* kWorldNameEmptyMessage = "Please enter a name for the world.";
constexpr const char* kWorldNameCharacterMessage = "A world name may not contain '.', '\\' or '/'.";
constexpr const char* kWorldNameTakenMessage = "A world of that name already exists.";

struct GameRules_Statics
{
    // The user-worlds folder the name test looks in; the game session sets it when it starts.
    // Null: no folder yet, so no file can be in the way.
    ManagedString* worldsFolder;
};

extern ManagedClassRecord GameRules_Class;

GameRules_Statics* GameRulesStatics();

// The name unchanged.
ManagedString* GameRules_NormalizeWorldName(void*, ManagedString* name, const MethodRecord* method);
// The form half of ValidateWorldName (a non-empty name without '.', '\' or '/'), which every
// path the world files join from a name keeps to; the message is empty when it passes.
ManagedBool GameRules_CheckWorldNameForm(ManagedString* name, ManagedString** message);
// False with its message for a null or empty name, a name holding '.', '\' or '/', or the name of
// a world file that exists in the worlds folder; true with an empty message otherwise.
ManagedBool GameRules_ValidateWorldName(void*, ManagedString* name, ManagedString** message, const MethodRecord* method);
// False only for a built-in world whose required item the player has not unlocked; true for every
// world without a live game session (also while it is torn down).
ManagedBool GameRules_IsWorldUnlocked(void*, struct WorldEntry_Instance* entry, const MethodRecord* method);
// value wrapped into [min, max]; a range of less than one value raises ArgumentOutOfRangeException.
int32_t GameRules_WrapInt(void*, int32_t value, int32_t min, int32_t max, const MethodRecord* method);
// a when a > b, else b (b also when either is not a number).
double GameRules_MaxDouble(void*, double a, double b, const MethodRecord* method);
void GameRules_set_WorldsFolder(void*, ManagedString* folder, const MethodRecord* method);

void DefineGameRulesClass(ManagedImage* image);
