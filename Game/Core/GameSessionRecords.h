// The game session's two plain records: GameSettings (the music and effects volumes, 0..1, and
// the news feed's address, empty unless the command line names one: an empty address asks nobody) and
// PlayRequest (how the world being started is to be played: start stage, pattern, the editor's
// world name and folder, and the origin, 3 for a test play from the editor).
#pragma once
#include "Game/GameScript.h"

constexpr int32_t kPlayRequestEditorTestPlay = 3;

struct GameSettings_Instance : ManagedObjectHeader
{
    float musicVolume;
    float effectsVolume;
    ManagedString* newsAddress;
};

struct PlayRequest_Instance : ManagedObjectHeader
{
    int32_t stage;    // -1: none
    int32_t pattern;  // -1: none
    ManagedString* worldName;
    ManagedString* worldFolder;
    int32_t mode;
};

// Where a detour comes back to: the entry left and the region reached when the detour began.
struct ReturnPoint_Instance : ManagedObjectHeader
{
    struct WorldEntry_Instance* entry;
    int32_t region;
};

extern ManagedClassRecord GameSettings_Class;
extern ManagedClassRecord ReturnPoint_Class;
extern ManagedClassRecord PlayRequest_Class;

// Both volumes 1, the empty news address.
void GameSettings_ctor(GameSettings_Instance* self, const MethodRecord* method);
// Stage and pattern -1.
void PlayRequest_ctor(PlayRequest_Instance* self, const MethodRecord* method);

void DefineGameSessionRecordClasses(ManagedImage* image);
