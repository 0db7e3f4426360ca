#include "Game/Services/IPlatformServices.h"

ManagedClassRecord IPlatformServices_Class;

const char* const kPlatformServiceOperationNames[kPlatformServiceOperationCount] = {
#define VEXEL_PLATFORM_SERVICE_NAME(slot, name, ...) #name,
    VEXEL_PLATFORM_SERVICE_OPERATIONS(VEXEL_PLATFORM_SERVICE_NAME)
#undef VEXEL_PLATFORM_SERVICE_NAME
};

namespace
{
    template<class R, class... A>
    constexpr int32_t ParameterCount()
    {
        return int32_t(sizeof...(A));
    }

    // The abstract methods, in slot order.
    MethodRecord s_Operations[kPlatformServiceOperationCount] = {
#define VEXEL_PLATFORM_SERVICE_METHOD(slot, name, form, member, ...) \
    MakeMethodWithoutCode(#name, kMethodVirtual | kMethodAbstract, ParameterCount<__VA_ARGS__>()),
        VEXEL_PLATFORM_SERVICE_OPERATIONS(VEXEL_PLATFORM_SERVICE_METHOD)
#undef VEXEL_PLATFORM_SERVICE_METHOD
    };
}

void DefineIPlatformServicesClass(ManagedImage* image)
{
    ManagedClassBuilder builder(image, IPlatformServices_Class, "", "IPlatformServices", nullptr, 0);
    builder.Interface();
    for (MethodRecord& operation : s_Operations)
        builder.Method(operation);
}
