// FloatingScorePopup: a score worth beating (the player's best, their leaderboard score, another
// player's) floating ahead of the craft as a large text label. It stands at the forward distance at
// which the craft's running score reaches its value, at a fixed height, following the craft
// sideways; it fades in while the craft is near and calls the entry's pass callback each time the
// craft's score passes the value (once per crossing from ahead to behind). FloatingScoreData is
// the entry it is set up from.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Text/TextClasses.h"

constexpr float kScorePopupFollowSpeed = 5.0f;
constexpr float kScorePopupScale = 7.0f;
constexpr float kScorePopupHeight = 100.0f;
constexpr float kScorePopupNearDistance = 5000.0f;  // along x; farther popups are hidden and hold their fade
constexpr float kScorePopupFadeSeconds = 1.5f;
constexpr float kScorePopupYaw = 90.0f;
constexpr const char* kScorePopupNoTextMeshMessage = "FloatingScorePopup: the label has no TextMesh; its text is not set: ";

struct FloatingScoreData
{
    ManagedString* label;   // shown before the value
    int64_t value;          // the score the label stands at
    ManagedDelegate* onPass;  // UiCallback or null
    ManagedBool ownEntry;          // the local player's
    ManagedBool platformEntry;     // from the platform leaderboard
    ManagedBool leaderboardEntry;  // from the online leaderboard (not the locally stored best)
};

struct FloatingScorePopup_Statics
{
    ManagedDelegate* doNothing;  // the shared pass callback of popups given none
};

struct FloatingScorePopup_Instance : VexelEngine::MonoBehaviour_Instance
{
    float followSpeed;
    int64_t value;
    VexelEngine::TextMesh_Instance* textMesh;  // found at Awake in the object or its children
    VexelEngine::Renderer_Instance* renderer;  // the object's, on while the craft is near
    float previousDistanceAhead;
    float fadeTime;  // seconds spent near the craft
    FloatingScoreData data;
    ManagedDelegate* passCallback;
    ManagedBool ownEntry;
    ManagedBool extraFlag;  // kept for its readers; the popup never sets it
};

extern ManagedClassRecord FloatingScoreData_Class;
extern ManagedClassRecord FloatingScorePopup_Class;

void FloatingScorePopup_ctor(FloatingScorePopup_Instance* self, const MethodRecord* method);
void FloatingScorePopup_Awake(FloatingScorePopup_Instance* self, const MethodRecord* method);
void FloatingScorePopup_Update(FloatingScorePopup_Instance* self, const MethodRecord* method);
// The entry's value and text; its pass callback when it has one (else the current one stays).
void FloatingScorePopup_Setup(FloatingScorePopup_Instance* self, FloatingScoreData entry, const MethodRecord* method);
// The stored entry with a new value, set up again.
void FloatingScorePopup_SetValue(FloatingScorePopup_Instance* self, int64_t value, const MethodRecord* method);
// The forward distance the craft still travels before its score reaches the value (negative once
// passed), in single precision. The craft is the run's PlayerCraft.
float FloatingScorePopup_GetDistanceAhead(FloatingScorePopup_Instance* self, struct PlayerCraft_Instance* craft, const MethodRecord* method);
ManagedBool FloatingScorePopup_get_OwnEntry(FloatingScorePopup_Instance* self, const MethodRecord* method);
void FloatingScorePopup_set_OwnEntry(FloatingScorePopup_Instance* self, ManagedBool value, const MethodRecord* method);
ManagedBool FloatingScorePopup_get_ExtraFlag(FloatingScorePopup_Instance* self, const MethodRecord* method);
void FloatingScorePopup_set_ExtraFlag(FloatingScorePopup_Instance* self, ManagedBool value, const MethodRecord* method);

void DefineFloatingScorePopupClasses(ManagedImage* image);
