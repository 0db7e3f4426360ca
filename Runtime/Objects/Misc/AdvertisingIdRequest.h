// The one process-wide request for the device's advertising identifier: script delegates and
// native callers queue on it, the platform is asked, and every queued caller is answered once
// with the identifier, the tracking flag and an error text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class AdvertisingIdRequest;

// A native caller; its one operation receives the answer.
class AdvertisingIdCallback
{
public:
    virtual ~AdvertisingIdCallback() {}
    virtual void OnAdvertisingId(AdvertisingIdRequest& request, bool trackingEnabled, const EngineString& error) = 0;
};

// Calls "Invoke" (identifier, tracking enabled, error text) on the delegate behind a collector
// handle; installed by the scripting bridge. Returns false when the delegate raised, with the
// exception's text in exception. A handle without a target is answered true and does nothing.
typedef bool (*AdvertisingIdScriptInvoker)(ScriptingGCHandle handle, const char* identifier, bool trackingEnabled,
                                           const char* error, std::string* exception);
void SetAdvertisingIdScriptInvoker(AdvertisingIdScriptInvoker invoker);

class AdvertisingIdRequest
{
public:
    // A request that started and got no answer within this many seconds may be started again.
    static constexpr double kRequestTimeoutSeconds = 120.0;

    AdvertisingIdRequest();
    ~AdvertisingIdRequest();

    // Main thread. Queues the delegate (kept alive by a collector handle) and answers it, and
    // every other queued delegate, now when the platform answers at once or a request is already
    // running. False when the request status refuses requests.
    bool RequestForScript(ScriptingObjectPtr delegate);
    // Any thread; the same for a native caller.
    bool RequestForNative(AdvertisingIdCallback* callback);
    bool CanStartRequest();
    // Queue a caller without asking the platform.
    void AddScriptCallback(ScriptingObjectPtr delegate);
    void AddNativeCallback(AdvertisingIdCallback* callback);

    void DeliverToScripts();
    void DeliverToNative();

    // Read on the thread that delivers (inside a callback) or on the main thread.
    const EngineString& GetAdvertisingIdentifier() const { return m_AdvertisingIdentifier; }
    bool IsTrackingEnabled() const { return m_TrackingEnabled; }
    const EngineString& GetErrorText() const { return m_ErrorText; }
    // Filled by the platform, under the request's mutex.
    void SetAnswer(const char* identifier, bool trackingEnabled);
    // For a platform that answers later: marks a request as running from now.
    void MarkRequestInFlight();
    bool IsRequestInFlight() const { return m_RequestInFlight; }
    void SetStatus(int32_t status) { m_Status = status; }
    size_t GetQueuedScriptCount() const { return m_ScriptCallbacks.size(); }

private:
    void InvokeScriptCallback(ScriptingGCHandle handle, const std::string& identifier, bool trackingEnabled, const std::string& error);

    EngineString m_AdvertisingIdentifier;
    bool m_TrackingEnabled;
    EngineString m_ErrorText;
    float m_RequestStartTime;
    bool m_RequestInFlight;
    int32_t m_Status;
    std::vector<ScriptingGCHandle> m_ScriptCallbacks;
    std::vector<AdvertisingIdCallback*> m_NativeCallbacks;
    Mutex m_Mutex;
};

// Null before the static initialisation callbacks ran and after clean-up.
AdvertisingIdRequest* GetAdvertisingIdRequest();

// The platform's answer: the installed platform request (the iOS layer's, over the shell), or
// without one the identifier and tracking flag of the device profile; true when the answer is
// complete (always, on this platform).
bool PlatformRequestAdvertisingId(AdvertisingIdRequest& request);
typedef bool (*AdvertisingIdPlatformRequest)(AdvertisingIdRequest& request);
void SetAdvertisingIdPlatformRequest(AdvertisingIdPlatformRequest request);
