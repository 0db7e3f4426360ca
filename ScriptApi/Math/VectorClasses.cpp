#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "ScriptApi/Math/MathClasses.h"
#include "ScriptApi/Math/Vector3.h"

namespace VexelEngine
{
    ManagedClassRecord Vector3_Class;

    namespace
    {
        // Value-type field offsets are those of the boxed form.
        constexpr uint32_t Boxed(size_t offset) { return static_cast<uint32_t>(sizeof(ManagedObjectHeader) + offset); }
    }

    void DefineVectorClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, Vector3_Class, "VexelEngine", "Vector3", &ValueType_Class, 0)
            .ValueType(sizeof(Vector3), alignof(Vector3))
            .TypeAttributes(kTypeAttrSerializable)
            .Field("x", Boxed(offsetof(Vector3, x)), kTypeR4, &Single_Class)
            .Field("y", Boxed(offsetof(Vector3, y)), kTypeR4, &Single_Class)
            .Field("z", Boxed(offsetof(Vector3, z)), kTypeR4, &Single_Class);
    }
}
