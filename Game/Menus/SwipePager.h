// SwipePager: pages its menu screen by swipes and the first control axis while the screen is the
// top of the menu root's stack. A press, drag and release of mouse button 0 forwards the drag
// (without its vertical part) and the release to the screen's ISwipeDragHandler component, and a
// release more than kSwipePageDistance pixels to the left pages forward, to the right back; the
// axis past kSwipeAxisThreshold pages at once, then every kSwipeRepeatSeconds of real time.
#pragma once
#include "Game/Menus/MenuScreen.h"
#include "ScriptApi/Math/Vector3.h"

constexpr float kSwipePageDistance = 200.0f;
constexpr float kSwipeAxisThreshold = 0.75f;
constexpr float kSwipeRepeatSeconds = 0.5f;

// ISwipeDragHandler: Drag (the movement since the press) and Release (the zero vector).
enum SwipeDragHandlerSlots
{
    kSwipeDragHandlerDrag = 0,
    kSwipeDragHandlerRelease = 1,
};
extern ManagedClassRecord ISwipeDragHandler_Class;

struct SwipePager_Instance : VexelEngine::MonoBehaviour_Instance
{
    MenuScreen_Instance* target;             // scene
    ManagedObjectHeader* dragHandler;        // ISwipeDragHandler, null when the screen has none
    float nextRepeatTime;                    // real time
    VexelEngine::Vector3 pressPosition;
};

extern ManagedClassRecord SwipePager_Class;

void SwipePager_Start(SwipePager_Instance* self, const MethodRecord* method);
void SwipePager_Update(SwipePager_Instance* self, const MethodRecord* method);

void DefineSwipePagerClasses(ManagedImage* image);
