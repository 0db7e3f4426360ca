#include "Tools/VexelPlayer/LogLevelProbe.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Logging/Logger.h"

using namespace VexelEngine;

namespace
{
    ManagedClassRecord s_Probe_Class;

    void Probe_Start(MonoBehaviour_Instance*, const MethodRecord*)
    {
        StaticConstructorGuard(&Debug_Class);
        for (const LogLevelProbeMessage& message : kLogLevelProbeMessages)
        {
            ManagedString* text = StringFromUtf8(message.text);
            switch (message.type)
            {
                case kLogTypeLog: Debug_Log(nullptr, text, nullptr); break;
                case kLogTypeError: Debug_LogError(nullptr, text, nullptr); break;
                case kLogTypeWarning: Debug_LogWarning(nullptr, text, nullptr); break;
                default:
                    InterfaceCall<void, int32_t, ManagedObjectHeader*>(&ILogger_Class, kILoggerLog, Debug_get_logger(nullptr, nullptr), int32_t(message.type),
                                                                        text);
                    break;
            }
        }
    }

    MethodRecord s_Start = MakeMethod<&Probe_Start>("Start");
}

void DefineLogLevelProbeClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_Probe_Class, "Driven", "LogLevelProbe", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance)).Method(s_Start);
}
