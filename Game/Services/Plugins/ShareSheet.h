// ShareSheet: the script side of the share-sheet plugin, a component on the game object
// "Diffusion" (the object the native half sends its results to). Its operations normalise their
// texts, log one line and, on the iPhone player only, call the native entry points; the result
// messages Completed (the activity's bit as decimal text) and Cancelled reach the message
// receiver object (OnShareCompleted, OnShareCancelled) and then the two delegates. A Completed
// text that is no decimal number is logged with the text and the share counts as cancelled.
#pragma once
#include "Game/GameScript.h"

constexpr const char* kShareSheetObjectName = "Diffusion";
// The prefixes ShareWithMask puts before a link and a file path that lack them.
constexpr const char* kShareUrlPrefix = "http://";
// The game's page a shared run or item links to (the results' and the share menu's shares).
constexpr const char* kGameShareLink = "https://vexel.invalid/run";
// A secure address already names its scheme: it is shared as it is, not behind the plain prefix.
constexpr const char* kShareSecureUrlPrefix = "https://";
constexpr const char* kShareFilePrefix = "file://";
constexpr const char* kShareLogSeparator = " | ";
constexpr const char* kShareLogLabel = "ShareSheet: share ";
constexpr const char* kTwitterLogLabel = "ShareSheet: post to Twitter ";
constexpr const char* kFacebookLogLabel = "ShareSheet: post to Facebook ";
constexpr const char* kShareOffDeviceMessage = "ShareSheet: the share sheet exists only on the iPhone player; ";
constexpr const char* kShareBadResultMessage = "ShareSheet: the share result is no activity number, counted as cancelled: ";

struct ShareSheet_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedString* shareText;
    ManagedString* shareUrl;
    int32_t activityMask;
    ManagedArray* customActivityClasses;                  // string[]
    VexelEngine::GameObject_Instance* messageReceiver;    // may be empty
    ManagedDelegate* onShareCompleted;                    // ShareSheet/ActivityHandler
    ManagedDelegate* onShareCancelled;                    // ShareSheet/CancelHandler
};

extern ManagedClassRecord ShareSheet_Class;
extern ManagedClassRecord ShareSheetActivityHandler_Class;
extern ManagedClassRecord ShareSheetCancelHandler_Class;

void ShareSheetActivityHandler_Invoke(ManagedDelegate* self, int32_t activity, const MethodRecord* method);
void ShareSheetCancelHandler_Invoke(ManagedDelegate* self, const MethodRecord* method);

void ShareSheet_Prewarm(void*, const MethodRecord* method);
void ShareSheet_AddCustomActivity(void*, ManagedString* className, const MethodRecord* method);
ManagedBool ShareSheet_IsFacebookConnected(void*, const MethodRecord* method);
ManagedBool ShareSheet_IsTwitterConnected(void*, const MethodRecord* method);
void ShareSheet_PostToTwitter(void*, ManagedString* text, ManagedString* url, ManagedString* imagePath, const MethodRecord* method);
void ShareSheet_PostToTwitter_Text(void*, ManagedString* text, const MethodRecord* method);
void ShareSheet_PostToTwitter_TextImage(void*, ManagedString* text, ManagedString* imagePath, const MethodRecord* method);
void ShareSheet_PostToTwitter_Fields(ShareSheet_Instance* self, const MethodRecord* method);
void ShareSheet_PostToFacebook(void*, ManagedString* text, ManagedString* url, ManagedString* imagePath, const MethodRecord* method);
void ShareSheet_PostToFacebook_Text(void*, ManagedString* text, const MethodRecord* method);
void ShareSheet_PostToFacebook_TextImage(void*, ManagedString* text, ManagedString* imagePath, const MethodRecord* method);
void ShareSheet_PostToFacebook_Fields(ShareSheet_Instance* self, const MethodRecord* method);
void ShareSheet_ShareWithMask(void*, ManagedString* text, ManagedString* url, ManagedString* filePath, int32_t mask, const MethodRecord* method);
void ShareSheet_Share(ShareSheet_Instance* self, ManagedString* text, ManagedString* url, ManagedString* filePath, const MethodRecord* method);
void ShareSheet_Share_TextFile(ShareSheet_Instance* self, ManagedString* text, ManagedString* filePath, const MethodRecord* method);
void ShareSheet_Share_Fields(ShareSheet_Instance* self, const MethodRecord* method);
ManagedString* ShareSheet_EnsurePrefix(void*, ManagedString* prefix, ManagedString* value, const MethodRecord* method);
void ShareSheet_Completed(ShareSheet_Instance* self, ManagedString* message, const MethodRecord* method);
void ShareSheet_Cancelled(ShareSheet_Instance* self, ManagedString* message, const MethodRecord* method);
// The start-up message (Awake): prewarms on the iPhone player, then adds the custom activities in
// array order.
void ShareSheet_Setup(ShareSheet_Instance* self, const MethodRecord* method);

void DefineShareSheetClasses(ManagedImage* image);
