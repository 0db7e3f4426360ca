#include "Runtime/Objects/Misc/AdvertisingIdRequest.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/StaticCallbacks/RuntimeStatic.h"
#include "Runtime/Objects/BaseClasses/ScriptingWrapperHooks.h"
#include "Runtime/Objects/Time/TimeManager.h"

namespace
{
RuntimeStatic<AdvertisingIdRequest> s_Request(kMemManager, 16, "", "", kRuntimeStaticCreateOnInit, 0);
AdvertisingIdScriptInvoker s_AdvertisingIdInvoker = nullptr;
AdvertisingIdPlatformRequest s_AdvertisingIdPlatformRequest = nullptr;
}

void SetAdvertisingIdPlatformRequest(AdvertisingIdPlatformRequest request) { s_AdvertisingIdPlatformRequest = request; }

void SetAdvertisingIdScriptInvoker(AdvertisingIdScriptInvoker invoker) { s_AdvertisingIdInvoker = invoker; }

AdvertisingIdRequest* GetAdvertisingIdRequest() { return s_Request.Get(); }

bool PlatformRequestAdvertisingId(AdvertisingIdRequest& request)
{
    if (s_AdvertisingIdPlatformRequest != nullptr)
        return s_AdvertisingIdPlatformRequest(request);
    const DeviceProfile& profile = GetDeviceProfile();
    // Without the AdSupport framework the device has no identifier to give.
    request.SetAnswer(profile.hasAdSupport ? profile.advertisingIdentifier.c_str() : "",
                      profile.hasAdSupport && profile.advertisingTrackingEnabled);
    return true;
}

AdvertisingIdRequest::AdvertisingIdRequest()
    : m_TrackingEnabled(false), m_RequestStartTime(0.0f), m_RequestInFlight(false), m_Status(0)
{
}

AdvertisingIdRequest::~AdvertisingIdRequest()
{
    const ScriptingWrapperHooks& hooks = GetScriptingWrapperHooks();
    for (ScriptingGCHandle handle : m_ScriptCallbacks)
        if (hooks.freeHandle != nullptr)
            hooks.freeHandle(handle);
}

void AdvertisingIdRequest::SetAnswer(const char* identifier, bool trackingEnabled)
{
    m_AdvertisingIdentifier = identifier != nullptr ? identifier : "";
    m_TrackingEnabled = trackingEnabled;
    m_RequestInFlight = false;
}

void AdvertisingIdRequest::MarkRequestInFlight()
{
    m_RequestInFlight = true;
    m_RequestStartTime = float(GetSecondsSinceStart());
}

bool AdvertisingIdRequest::CanStartRequest()
{
    if (!m_RequestInFlight)
        return true;
    if (GetSecondsSinceStart() - double(m_RequestStartTime) > kRequestTimeoutSeconds)
    {
        m_RequestInFlight = false;
        return true;
    }
    return false;
}

void AdvertisingIdRequest::AddScriptCallback(ScriptingObjectPtr delegate)
{
    const ScriptingWrapperHooks& hooks = GetScriptingWrapperHooks();
    if (delegate != nullptr && hooks.createStrongHandle != nullptr)
        m_ScriptCallbacks.push_back(hooks.createStrongHandle(delegate));
}

void AdvertisingIdRequest::AddNativeCallback(AdvertisingIdCallback* callback)
{
    Mutex::AutoLock lock(m_Mutex);
    if (callback != nullptr)
        m_NativeCallbacks.push_back(callback);
}

bool AdvertisingIdRequest::RequestForScript(ScriptingObjectPtr delegate)
{
    AddScriptCallback(delegate);
    bool deliver = false;
    {
        // The answer is shared with native callers on other threads.
        Mutex::AutoLock lock(m_Mutex);
        deliver = !CanStartRequest() || PlatformRequestAdvertisingId(*this);
    }
    if (deliver)
        DeliverToScripts();
    return m_Status != 1;
}

bool AdvertisingIdRequest::RequestForNative(AdvertisingIdCallback* callback)
{
    Mutex::AutoLock lock(m_Mutex);
    AddNativeCallback(callback);
    if (!CanStartRequest() || PlatformRequestAdvertisingId(*this))
        DeliverToNative();
    return m_Status != 1;
}

void AdvertisingIdRequest::InvokeScriptCallback(ScriptingGCHandle handle, const std::string& identifier, bool trackingEnabled,
                                                const std::string& error)
{
    if (s_AdvertisingIdInvoker == nullptr)
        return;
    std::string exception;
    if (!s_AdvertisingIdInvoker(handle, identifier.c_str(), trackingEnabled, error.c_str(), &exception))
        ErrorString(FormatString("Exception in advertising identifier callback: %s", exception.c_str()).c_str());
}

void AdvertisingIdRequest::DeliverToScripts()
{
    // Taken first: a delegate that asks again queues itself for the next delivery.
    std::vector<ScriptingGCHandle> handles;
    handles.swap(m_ScriptCallbacks);
    std::string identifier, error;
    bool trackingEnabled = false;
    {
        Mutex::AutoLock lock(m_Mutex);
        identifier = m_AdvertisingIdentifier.c_str();
        error = m_ErrorText.c_str();
        trackingEnabled = m_TrackingEnabled;
    }
    const ScriptingWrapperHooks& hooks = GetScriptingWrapperHooks();
    for (ScriptingGCHandle handle : handles)
    {
        InvokeScriptCallback(handle, identifier, trackingEnabled, error);
        if (hooks.freeHandle != nullptr)
            hooks.freeHandle(handle);
    }
}

void AdvertisingIdRequest::DeliverToNative()
{
    Mutex::AutoLock lock(m_Mutex);
    std::vector<AdvertisingIdCallback*> callbacks;
    callbacks.swap(m_NativeCallbacks);
    for (AdvertisingIdCallback* callback : callbacks)
        callback->OnAdvertisingId(*this, m_TrackingEnabled, m_ErrorText);
}
