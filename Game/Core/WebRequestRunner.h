// WebRequestRunner: the script component the game's web requests run on as coroutines, one
// instance on a game object of its own made on first use. The list request posts a form of two
// values and hands the answer, a JSON array of objects with five text members, to its listener as
// WebListEntry records; it gives up after a time-out counted in real time, so a paused game (time
// scale 0) cannot hold it for ever. The image request hands a downloaded texture to its listener.
// IWebListListener is the listener: OnList, OnImage and OnFailure, in that order. Main thread only.
#pragma once
#include "Game/GameScript.h"

constexpr const char* kWebRequestRunnerObjectName = "GameWebRequests";
// The list request's two form fields.
constexpr const char* kWebListFieldName1 = "feed";
constexpr const char* kWebListFieldName2 = "client";
// The five JSON members of an entry, in WebListEntry's order.
constexpr int32_t kWebListKeyCount = 5;
constexpr const char* kWebListKeys[kWebListKeyCount] = {"id", "title", "summary", "link", "date"};
// What OnFailure receives for an empty answer and for one that is not an array of objects whose
// members are texts.
constexpr const char* kWebListUnreadableText = "The answer could not be read.";
constexpr const char* kWebListFailedLog = "WebRequestRunner: the list request failed: ";
constexpr const char* kWebListTimedOutLog = "WebRequestRunner: the list request timed out after seconds: ";

// IWebListListener's slots.
enum WebListListenerSlots
{
    kWebListListenerOnList = 0,   // (List<WebListEntry>)
    kWebListListenerOnImage = 1,  // (int index, Texture2D texture)
    kWebListListenerOnFailure = 2,  // (string text, may be null)
    kWebListListenerSlotCount
};
extern ManagedClassRecord IWebListListener_Class;

// One entry of a list answer: the five members in key order; the sixth field stays null.
struct WebListEntry_Instance : ManagedObjectHeader
{
    ManagedString* id;
    ManagedString* title;
    ManagedString* summary;
    ManagedString* link;
    ManagedString* date;
    ManagedString* extra;
};

struct WebRequestRunner_Statics
{
    VexelEngine::MonoBehaviour_Instance* instance;
};

extern ManagedClassRecord WebListEntry_Class;
extern ManagedClassRecord WebRequestRunner_Class;

WebRequestRunner_Statics* WebRequestRunnerStatics();

// The cached runner while it lives; else a new game object named kWebRequestRunnerObjectName with one.
VexelEngine::MonoBehaviour_Instance* WebRequestRunner_GetInstance(void*, const MethodRecord* method);
// Starts ListRequest on the runner. The listener (an IWebListListener) may be null: the results
// are dropped.
void WebRequestRunner_PostForList(void*, ManagedString* address, ManagedString* value1, ManagedString* value2, ManagedObjectHeader* listener,
                                  float timeout, const MethodRecord* method);
// The list request coroutine (IEnumerator).
ManagedObjectHeader* WebRequestRunner_ListRequest(VexelEngine::MonoBehaviour_Instance* self, ManagedString* address, ManagedString* value1,
                                                  ManagedString* value2, ManagedObjectHeader* listener, float timeout, const MethodRecord* method);
// The image request coroutine (IEnumerator), for the caller to start on the runner.
ManagedObjectHeader* WebRequestRunner_ImageRequest(VexelEngine::MonoBehaviour_Instance* self, int32_t index, ManagedString* address,
                                                   ManagedObjectHeader* listener, const MethodRecord* method);
// The entries of a list answer (List<WebListEntry>), or null when the text is not a JSON array of
// objects whose five members are texts or absent (null members count as absent), or is longer
// than the game's bound (OutsideLimits.h). Only the first kOutsideListMaxEntries entries are
// read and kept; longer texts are shortened and a link too long is dropped.
ManagedList* WebRequestRunner_ReadList(void*, ManagedString* text, const MethodRecord* method);

void DefineWebRequestRunnerClasses(ManagedImage* image);
