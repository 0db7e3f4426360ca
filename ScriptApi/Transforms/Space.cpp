#include "ScriptApi/Transforms/Space.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "ScriptApi/Transforms/TransformClassDefinitions.h"

namespace VexelEngine
{
    ManagedClassRecord Space_Class;

    void DefineSpaceClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, Space_Class, "VexelEngine", "Space", &Enum_Class, 0)
            .Enum(&Int32_Class)
            .Sealed()
            .Field("value__", sizeof(ManagedObjectHeader), kTypeI4, &Int32_Class);
    }
}
