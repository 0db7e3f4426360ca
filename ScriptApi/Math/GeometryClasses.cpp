#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "ScriptApi/Math/MathClasses.h"
#include "ScriptApi/Math/Quaternion.h"

namespace VexelEngine
{
    ManagedClassRecord Quaternion_Class;

    namespace
    {
        // Value-type field offsets are those of the boxed form.
        constexpr uint32_t Boxed(size_t offset) { return static_cast<uint32_t>(sizeof(ManagedObjectHeader) + offset); }
    }

    void DefineGeometryClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, Quaternion_Class, "VexelEngine", "Quaternion", &ValueType_Class, 0)
            .ValueType(sizeof(Quaternion), alignof(Quaternion))
            .TypeAttributes(kTypeAttrSerializable)
            .Field("x", Boxed(offsetof(Quaternion, x)), kTypeR4, &Single_Class)
            .Field("y", Boxed(offsetof(Quaternion, y)), kTypeR4, &Single_Class)
            .Field("z", Boxed(offsetof(Quaternion, z)), kTypeR4, &Single_Class)
            .Field("w", Boxed(offsetof(Quaternion, w)), kTypeR4, &Single_Class);
    }
}
