// A scripted IPlatformServices for the game's tests: a behaviour component answering every one of
// the 64 operations, with a ready state, a save file (the persisted snapshot's bytes), a cloud copy,
// a stored local save, a daily challenge and a player name the test sets, and routines that take a set number of
// frames (0: they end in their first step). A world preview puts its entry in state 2 when asked and
// in state 1 with the preview picture when it ends, then calls back with the entry. A world's id is
// its file name. Each call is logged as a test event "platform <name>"; LoadScores also logs
// "scores <kind> <first> <last> <scope>"; each routine logs "<name> step" per frame it waits and "<name> ends" when it ends.
#pragma once
#include "Game/Services/DailyChallengeInfo.h"
#include "Game/Services/IPlatformServices.h"

struct ScriptedPlatformServices_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedBool available;
    ManagedBool cloudAvailable;
    ManagedBool failPersist;  // the persist routine ends without writing or calling back
    NullableBool readyState;
    int32_t routineFrames;    // frames each routine waits before it acts and ends
    int32_t persistCount;
    int32_t cloudSyncCount;
    ManagedArray* savedBytes;     // the last snapshot written (byte[]), null before
    ManagedArray* localSave;      // SaveEntry[] handed to LoadLocalSave's callback
    ManagedArray* cloudSave;      // SaveEntry[] handed to LoadCloudSave's callback
    DailyChallengeInfo_Instance* challenge;
    ManagedList* scoreRows;  // ArrayList of rows LoadScores hands its rows callback at once; null: no answer
    ManagedString* playerName;  // GetPlayerName's and GetLocalUserName's answer; null: the empty text
    ManagedBool signedIn;       // IsAuthenticated's answer
    int32_t itemCount;          // GetItemCount's answer; 0: 1
    ManagedBool answersRank;    // the rank routine hands playerRank to its action when it ends
    int32_t playerRank;
    ManagedBool noFriendBoards; // HasLeaderboards answers false
    ManagedList* worlds;        // ArrayList of WorldEntry ListPlatformWorlds hands its callback, in order; null: none
    VexelEngine::Object_Instance* previewPicture;  // what a preview stores in its entry when it ends
};

extern ManagedClassRecord ScriptedPlatformServices_Class;
// A class that is not a behaviour but implements the interface: its routines cannot be run.
extern ManagedClassRecord PlainPlatformServices_Class;

// A caller's routine: logs "caller yields", yields the object, then logs "caller resumed" and ends.
ManagedObjectHeader* NewGameTestCaller(ManagedObjectHeader* yielded);

void DefineScriptedPlatformServicesClasses(ManagedImage* image);
