#include "ScriptApi/GameObjects/SendMessageOptions.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "ScriptApi/GameObjects/GameObjectClassDefinitions.h"

namespace VexelEngine
{
    ManagedClassRecord SendMessageOptions_Class;

    void DefineSendMessageOptionsClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, SendMessageOptions_Class, "VexelEngine", "SendMessageOptions", &Enum_Class, 0)
            .Enum(&Int32_Class)
            .Sealed()
            .Field("value__", sizeof(ManagedObjectHeader), kTypeI4, &Int32_Class);
    }
}
