// VexelEngine.Application: the running application's state, paths, versions, quitting, URLs, the
// log-message callbacks the engine drives and the browser-call functions; its two delegate types.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord Application_Class;
    // VexelEngine.Application/LogCallback (message, stack trace, LogType).
    extern ManagedClassRecord LogCallback_Class;
    // VexelEngine.Application/AdvertisingIdentifierCallback (identifier, tracking enabled, error).
    extern ManagedClassRecord AdvertisingIdentifierCallback_Class;

    struct Application_Statics
    {
        ManagedDelegate* s_LogHandler;            // main-thread messages only
        ManagedDelegate* s_LogHandlerThreaded;    // every message, on the logging thread
        ManagedDelegate* s_RegisteredLogHandler;  // volatile: fenced on every access
    };

    // Delegate members.
    void LogCallback_Invoke(ManagedDelegate* self, ManagedString* condition, ManagedString* stackTrace, int32_t type,
                            const MethodRecord* method);
    ManagedObjectHeader* LogCallback_BeginInvoke(ManagedDelegate* self, ManagedString* condition, ManagedString* stackTrace, int32_t type,
                                                 ManagedDelegate* callback, ManagedObjectHeader* state, const MethodRecord* method);
    void LogCallback_EndInvoke(ManagedDelegate* self, ManagedObjectHeader* result, const MethodRecord* method);
    void AdvertisingIdentifierCallback_Invoke(ManagedDelegate* self, ManagedString* identifier, ManagedBool trackingEnabled,
                                              ManagedString* errorText, const MethodRecord* method);
    ManagedObjectHeader* AdvertisingIdentifierCallback_BeginInvoke(ManagedDelegate* self, ManagedString* identifier,
                                                                   ManagedBool trackingEnabled, ManagedString* errorText,
                                                                   ManagedDelegate* callback, ManagedObjectHeader* state,
                                                                   const MethodRecord* method);
    void AdvertisingIdentifierCallback_EndInvoke(ManagedDelegate* self, ManagedObjectHeader* result, const MethodRecord* method);

    // Log callbacks. The event accessors tell the engine to forward messages once a handler was added.
    void Application_add_logMessageReceived(void*, ManagedDelegate* handler, const MethodRecord* method);
    void Application_remove_logMessageReceived(void*, ManagedDelegate* handler, const MethodRecord* method);
    void Application_add_logMessageReceivedThreaded(void*, ManagedDelegate* handler, const MethodRecord* method);
    void Application_remove_logMessageReceivedThreaded(void*, ManagedDelegate* handler, const MethodRecord* method);
    // Deprecated: RegisterLogCallback(handler, false).
    void Application_RegisterLogCallback(void*, ManagedDelegate* handler, const MethodRecord* method);
    // Replaces the one handler registered this way; null only unregisters.
    void Application_RegisterLogCallback_Threaded(void*, ManagedDelegate* handler, ManagedBool threaded, const MethodRecord* method);
    // Called by the engine for every message once forwarding is on: the main-thread chain (for a
    // main-thread message), then the threaded chain.
    void Application_CallLogCallback(void*, ManagedString* message, ManagedString* stackTrace, int32_t type, ManagedBool invokedOnMainThread,
                                     const MethodRecord* method);

    // Legacy level loading over the scene manager. Each is marked obsolete (System.ObsoleteAttribute
    // with the text of its replacement). loadedLevel: the active scene's build index.
    int32_t Application_get_loadedLevel(void*, const MethodRecord* method);
    // LoadLevel by build index or by name loads as LoadSceneMode.Single, LoadLevelAdditive by name
    // additively; the scene manager completes the load in the next frame.
    void Application_LoadLevel_Index(void*, int32_t index, const MethodRecord* method);
    void Application_LoadLevel_Name(void*, ManagedString* name, const MethodRecord* method);
    void Application_LoadLevelAdditive(void*, ManagedString* name, const MethodRecord* method);

    // Browser calls.
    void Application_ExternalCall(void*, ManagedString* functionName, ManagedArray* arguments, const MethodRecord* method);
    void Application_ExternalEval(void*, ManagedString* script, const MethodRecord* method);

    // Internal-call wrappers; the calls are rows of Runtime/Mono/ScriptingAPI/InternalCallList.h.
    // "VexelEngine.Application::CaptureScreenshot(System.String,System.Int32)"
    // "VexelEngine.Application::RequestAdvertisingIdentifierAsync(VexelEngine.Application/AdvertisingIdentifierCallback)"

    void Application_Quit(void*, const MethodRecord* method);                         // "::Quit()"
    ManagedBool Application_get_isPlaying(void*, const MethodRecord* method);          // "::get_isPlaying()"
    ManagedBool Application_get_isEditor(void*, const MethodRecord* method);           // "::get_isEditor()"
    ManagedBool Application_get_isWebPlayer(void*, const MethodRecord* method);        // "::get_isWebPlayer()"
    int32_t Application_get_platform(void*, const MethodRecord* method);               // "::get_platform()"
    void Application_CaptureScreenshot(void*, ManagedString* fileName, int32_t superSize, const MethodRecord* method);
    void Application_set_runInBackground(void*, ManagedBool value, const MethodRecord* method);  // "(System.Boolean)"
    ManagedBool Application_get_isHumanControllingUs(void*, const MethodRecord* method);
    ManagedString* Application_get_dataPath(void*, const MethodRecord* method);
    ManagedString* Application_get_streamingAssetsPath(void*, const MethodRecord* method);
    ManagedString* Application_get_persistentDataPath(void*, const MethodRecord* method);
    ManagedString* Application_get_absoluteURL(void*, const MethodRecord* method);
    void Application_Internal_ExternalCall(void*, ManagedString* script, const MethodRecord* method);  // "(System.String)"
    ManagedString* Application_get_vexelVersion(void*, const MethodRecord* method);
    ManagedString* Application_get_version(void*, const MethodRecord* method);
    ManagedString* Application_get_bundleIdentifier(void*, const MethodRecord* method);
    int32_t Application_get_installMode(void*, const MethodRecord* method);
    ManagedString* Application_get_cloudProjectId(void*, const MethodRecord* method);
    ManagedBool Application_RequestAdvertisingIdentifierAsync(void*, ManagedDelegate* callback, const MethodRecord* method);
    void Application_OpenURL(void*, ManagedString* url, const MethodRecord* method);             // "(System.String)"
    void Application_set_targetFrameRate(void*, int32_t value, const MethodRecord* method);      // "(System.Int32)"
    void Application_SetLogCallbackDefined(void*, ManagedBool defined, const MethodRecord* method);  // "(System.Boolean)"
    int32_t Application_get_internetReachability(void*, const MethodRecord* method);

    void DefineApplicationClass(ManagedImage* image);
}
