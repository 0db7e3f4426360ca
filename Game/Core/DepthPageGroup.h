// DepthPage and DepthPageGroup: tab pages drawn over one another. A page keeps the lowest depth of
// its active widgets as its base; selecting a page of a group moves its widgets to the group's
// selected base depth and shows its content object, and every other page's to the unselected base
// depth with its content hidden, so the chosen tab's widgets draw above the others.
#pragma once
#include "Game/GameScript.h"

// The base a page starts its search from: any widget below it lowers it.
constexpr int32_t kDepthPageSearchStart = 100;
constexpr int32_t kDepthPageUnselectedBase = -1;
constexpr int32_t kDepthPageSelectedBase = 2;

struct DepthPageGroup_Instance;

struct DepthPage_Instance : VexelEngine::MonoBehaviour_Instance
{
    DepthPageGroup_Instance* group;
    VexelEngine::GameObject_Instance* content;  // may be null
    int32_t baseDepth;
};

struct DepthPageGroup_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedArray* pages;  // DepthPage[]
    int32_t unselectedBaseDepth;
    int32_t selectedBaseDepth;
    int32_t selectedIndex;  // -1: none
};

extern ManagedClassRecord DepthPage_Class;
extern ManagedClassRecord DepthPageGroup_Class;

// Start: the base depth is the lowest depth of the active widgets under the page (at most 100).
void DepthPage_Init(DepthPage_Instance* self, const MethodRecord* method);
// Moves every active widget under the page by the change of base and shows or hides the content.
void DepthPage_SetBaseDepth(DepthPage_Instance* self, int32_t newBase, ManagedBool show, const MethodRecord* method);
// The page's click handler (the kit's click message): selects it in its group.
void DepthPage_Select(DepthPage_Instance* self, const MethodRecord* method);

void DepthPageGroup_ctor(DepthPageGroup_Instance* self, const MethodRecord* method);
void DepthPageGroup_Select(DepthPageGroup_Instance* self, DepthPage_Instance* page, const MethodRecord* method);
// Awake: every page's group is this one.
void DepthPageGroup_LinkPages(DepthPageGroup_Instance* self, const MethodRecord* method);
// Start: the page of the selected index is selected again when its content is not active itself.
void DepthPageGroup_RestoreSelection(DepthPageGroup_Instance* self, const MethodRecord* method);

void DefineDepthPageGroupClasses(ManagedImage* image);
