#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/iOS/Ads.h"
#include "ScriptApi/iOS/Device.h"
#include "ScriptApi/iOS/Notifications.h"

void DefineIOSClasses(ManagedImage* image)
{
    VexelEngine::iOS::DefineNotificationClasses(image);
    VexelEngine::iOS::DefineAdClasses(image);
    VexelEngine::iOS::DefineDeviceClass(image);
}
