#include "Game/Core/HierarchyWarning.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord HierarchyWarning_Class;

namespace
{
    MethodRecord s_Start = MakeMethod<&HierarchyWarning_Start>("Start");
}

void HierarchyWarning_Start(MonoBehaviour_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Transform_Instance* parent = Transform_get_parent(WidgetKit::TransformOf(self), nullptr);
    const std::string parentName = WidgetKit::Alive(parent) ? Game::Utf8(Object_get_name(WidgetKit::GameObjectOf(parent), nullptr)) : std::string();
    Game::LogWarning(kHierarchyWarningPrefix + Game::Utf8(Object_get_name(WidgetKit::GameObjectOf(self), nullptr)) + kHierarchyWarningParent + parentName +
                     kHierarchyWarningSuffix);
}

void DefineHierarchyWarningClass(ManagedImage* image)
{
    ManagedClassBuilder(image, HierarchyWarning_Class, "", "HierarchyWarning", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance)).Method(s_Start);
}
