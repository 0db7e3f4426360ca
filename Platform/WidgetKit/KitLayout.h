// The kit's layout containers and scrolling: KitGrid (cells of one size), KitTable (columns sized
// by their widest cell), KitScrollView (content moved against its panel's clip region) and
// KitSpringPanel (eases a panel towards a position, moving its clip region with it).
#pragma once
#include "Platform/WidgetKit/KitWidgets.h"

enum KitArrangement
{
    kKitArrangementHorizontal = 0,
    kKitArrangementVertical = 1
};

struct KitGrid_Instance : VexelEngine::MonoBehaviour_Instance
{
    int32_t arrangement;  // KitArrangement: fill lines along x, or columns along y
    int32_t maxPerLine;   // 0: one line
    float cellWidth;
    float cellHeight;
    ManagedBool hideInactive;
    ManagedBool centered;  // each line centred on the grid's origin rather than starting at it
};

struct KitTable_Instance : VexelEngine::MonoBehaviour_Instance
{
    int32_t columns;  // 0: one column
    VexelEngine::Vector2 padding;
    ManagedBool hideInactive;
};

struct KitScrollView_Instance : VexelEngine::MonoBehaviour_Instance
{
    int32_t movement;  // KitArrangement: 0 horizontal, 1 vertical
    ManagedBool started;
    VexelEngine::Vector3 startPosition;
    VexelEngine::Vector2 startClipOffset;
};

struct KitSpringPanel_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::Vector3 target;
    float strength;
};

extern ManagedClassRecord KitGrid_Class;
extern ManagedClassRecord KitTable_Class;
extern ManagedClassRecord KitScrollView_Class;
extern ManagedClassRecord KitSpringPanel_Class;

// The children, in child order, that the container lays out (active ones when hideInactive).
void KitGrid_Reposition(KitGrid_Instance* self, const MethodRecord* method);
void KitTable_Reposition(KitTable_Instance* self, const MethodRecord* method);
// Remembers where the content starts; the first move or reset calls it.
void KitScrollView_Start(KitScrollView_Instance* self, const MethodRecord* method);
// Content back to its start: the panel's position and clip offset as they began.
void KitScrollView_ResetPosition(KitScrollView_Instance* self, const MethodRecord* method);
// Moves the content by the offset (the panel's object moves, its clip region stays in place).
void KitScrollView_MoveRelative(KitScrollView_Instance* self, VexelEngine::Vector3 offset, const MethodRecord* method);
KitPanel_Instance* KitScrollView_get_panel(KitScrollView_Instance* self, const MethodRecord* method);
// Starts (or retargets) the spring on the panel's object: its local position eases to the target.
KitSpringPanel_Instance* KitSpringPanel_Begin(void*, VexelEngine::GameObject_Instance* gameObject, VexelEngine::Vector3 position, float strength,
                                              const MethodRecord* method);
// One frame of the spring on the kit's real frame time; it stops on the target.
void KitSpringPanel_Update(KitSpringPanel_Instance* self, const MethodRecord* method);
// The spring panels that may be moving (registry list).
ManagedList* KitSpringPanel_GetList();

void DefineKitLayoutClasses(ManagedImage* image);
