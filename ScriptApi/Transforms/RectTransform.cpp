#include "ScriptApi/Transforms/RectTransform.h"
#include "ScriptApi/Transforms/TransformClassDefinitions.h"

namespace VexelEngine
{
    ManagedClassRecord RectTransform_Class;

    void RectTransform_ctor(RectTransform_Instance* self, const MethodRecord*)
    {
        Transform_ctor(self, nullptr);
    }

    namespace
    {
        MethodRecord s_RectTransform_ctor = MakeMethod<&RectTransform_ctor>(".ctor");
    }

    // The engine wraps its rect transforms in this class (same registered name).
    void DefineRectTransformClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, RectTransform_Class, "VexelEngine", "RectTransform", &Transform_Class, sizeof(RectTransform_Instance))
            .Method(s_RectTransform_ctor);
    }
}
