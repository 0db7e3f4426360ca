// VexelEngine.RectTransform: the transform of user-interface objects as scripts see it. Its
// transform side is VexelEngine.Transform's; Transform::set_parent warns when called on one.
#pragma once
#include "ScriptApi/Transforms/Transform.h"

namespace VexelEngine
{
    struct RectTransform_Instance : Transform_Instance
    {
    };
    static_assert(sizeof(RectTransform_Instance) == sizeof(Object_Instance));

    extern ManagedClassRecord RectTransform_Class;

    void RectTransform_ctor(RectTransform_Instance* self, const MethodRecord* method);

    void DefineRectTransformClass(ManagedImage* image);
}
