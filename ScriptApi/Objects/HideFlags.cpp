#include "ScriptApi/Objects/HideFlags.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "ScriptApi/Objects/ObjectClassDefinitions.h"

namespace VexelEngine
{
    ManagedClassRecord HideFlags_Class;

    void DefineHideFlagsClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, HideFlags_Class, "VexelEngine", "HideFlags", &Enum_Class, 0)
            .Enum(&Int32_Class)
            .TypeAttributes(kTypeAttrSerializable)
            .Field("value__", sizeof(ManagedObjectHeader), kTypeI4, &Int32_Class);
    }
}
