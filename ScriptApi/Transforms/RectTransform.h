// VexelEngine.RectTransform: the transform of user-interface objects as scripts see it. Its
// transform side is VexelEngine.Transform's; Transform::set_parent warns when called on one. The
// engine calls SendReapplyDrivenProperties when a rect transform wakes up or is deactivated, so
// that managed layout code subscribed to reapplyDrivenProperties re-applies what it drives.
#pragma once
#include "ScriptApi/Transforms/Transform.h"

namespace VexelEngine
{
    struct RectTransform_Instance : Transform_Instance
    {
    };
    static_assert(sizeof(RectTransform_Instance) == sizeof(Object_Instance));

    struct RectTransform_Statics
    {
        ManagedDelegate* reapplyDrivenProperties;  // RectTransform/DrivenPropertiesCallback or null
    };

    extern ManagedClassRecord RectTransform_Class;
    // The delegate type void (RectTransform driven).
    extern ManagedClassRecord DrivenPropertiesCallback_Class;

    void RectTransform_ctor(RectTransform_Instance* self, const MethodRecord* method);
    void RectTransform_add_reapplyDrivenProperties(void*, ManagedDelegate* value, const MethodRecord* method);
    void RectTransform_remove_reapplyDrivenProperties(void*, ManagedDelegate* value, const MethodRecord* method);
    // Invokes the subscribers with the driven transform; nothing without subscribers.
    void RectTransform_SendReapplyDrivenProperties(void*, RectTransform_Instance* driven, const MethodRecord* method);

    void DefineRectTransformClass(ManagedImage* image);
}
