// VexelEngine.SendMessageOptions: how a message that finds no receiving method is treated. The
// script side always passes the value on; the engine's message sending receives it but drops an
// unreceived message silently under either value.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

namespace VexelEngine
{
    enum SendMessageOptions : int32_t
    {
        SendMessageOptions_RequireReceiver = 0, // the default of every overload
        SendMessageOptions_ReceiverOptional = 1
    };

    extern ManagedClassRecord SendMessageOptions_Class;
}
