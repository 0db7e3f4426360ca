#include "ScriptApi/Math/LayerMask.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord LayerMask_Class;

    namespace
    {


        MethodRecord s_GetValue = MakeMathMethod<&LayerMask_get_value>("get_value", 0, &Int32_Class);
        MethodRecord s_ToInt = MakeMathMethod<&LayerMask_op_Implicit_ToInt, &LayerMask_Class>("op_Implicit", kMethodStatic, &Int32_Class);
        MethodRecord s_FromInt = MakeMathMethod<&LayerMask_op_Implicit_FromInt, &Int32_Class>("op_Implicit", kMethodStatic, &LayerMask_Class);
        MethodRecord s_NameToLayer = MakeMathMethod<&LayerMask_NameToLayer, &String_Class>("NameToLayer", kMethodStatic, &Int32_Class);
    }

    int32_t LayerMask_get_value(LayerMask* self, const MethodRecord*) { return self->m_Mask; }

    int32_t LayerMask_op_Implicit_ToInt(void*, LayerMask mask, const MethodRecord*) { return mask.m_Mask; }

    LayerMask LayerMask_op_Implicit_FromInt(void*, int32_t intVal, const MethodRecord*) { return LayerMask{intVal}; }

    int32_t LayerMask_NameToLayer(void*, ManagedString* layerName, const MethodRecord*)
    {
        return VEXEL_ICALL(LayerMask_NameToLayer)(layerName);
    }

    void DefineLayerMaskClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, LayerMask_Class, "VexelEngine", "LayerMask", &ValueType_Class, 0)
            .ValueType(sizeof(LayerMask), alignof(LayerMask))
            .Field("m_Mask", BoxedFieldOffset(offsetof(LayerMask, m_Mask)), kTypeI4, &Int32_Class, kFieldAttrPrivate)
            .Method(s_GetValue)
            .Method(s_ToInt)
            .Method(s_FromInt)
            .Method(s_NameToLayer);
    }
}
