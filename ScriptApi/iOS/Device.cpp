#include "ScriptApi/iOS/Device.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine::iOS
{
    ManagedClassRecord Device_Class;

    namespace
    {
        MethodRecord s_GetGeneration = MakeMethod<&Device_get_generation>("get_generation", kMethodStatic, &::Int32_Class);
    }

    int32_t Device_get_generation(void*, const MethodRecord*)
    {
        StaticConstructorGuard(&Device_Class);
        return VEXEL_ICALL(Device_get_generation)();
    }

    void DefineDeviceClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, Device_Class, "VexelEngine.iOS", "Device", &::Object_Class, sizeof(ManagedObjectHeader))
            .Sealed()
            .Abstract()
            .Method(s_GetGeneration);
    }
}
