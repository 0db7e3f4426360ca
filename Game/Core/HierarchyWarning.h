// HierarchyWarning: a component that, at its start, warns with its object's name and its parent's
// (empty without a parent), to find stray copies of an object in a scene.
#pragma once
#include "Game/GameScript.h"

constexpr const char* kHierarchyWarningPrefix = "HierarchyWarning: object '";
constexpr const char* kHierarchyWarningParent = "' under '";
constexpr const char* kHierarchyWarningSuffix = "'";

extern ManagedClassRecord HierarchyWarning_Class;

void HierarchyWarning_Start(VexelEngine::MonoBehaviour_Instance* self, const MethodRecord* method);

void DefineHierarchyWarningClass(ManagedImage* image);
