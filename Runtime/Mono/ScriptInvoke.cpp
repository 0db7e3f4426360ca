#include "Runtime/Mono/ScriptInvoke.h"
#include <cstring>
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/DelayedCall/DelayedCallManager.h"

namespace
{
    enum { kInvokeMode = DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate };

    void InvokeCallback(Object* object, void* userData)
    {
        MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(object);
        if (behaviour != nullptr && behaviour->GetInstance() != nullptr)
            behaviour->CallMethodIfExists(static_cast<const char*>(userData));
    }

    void FreeName(void* userData) { FreeWithLabel(userData, kMemMono); }

    bool MatchesName(void* userData, void* argument)
    {
        return argument == nullptr || std::strcmp(static_cast<const char*>(userData), static_cast<const char*>(argument)) == 0;
    }
}

bool InvokeDelayed(MonoBehaviour& behaviour, const char* methodName, float time, float repeatRate)
{
    if (methodName == nullptr || !(repeatRate == 0.0f || repeatRate > 0.00001f))
        return false;
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    if (calls == nullptr)
        return false;
    const size_t length = std::strlen(methodName) + 1;
    char* name = static_cast<char*>(NewWithLabel(length, kMemMono, 1, __FILE__, __LINE__));
    if (name == nullptr)
        return false;
    std::memcpy(name, methodName, length);
    calls->CallDelayed(&InvokeCallback, behaviour.GetInstanceID(), name, &FreeName, kInvokeMode, time, repeatRate);
    return true;
}

void CancelInvoke(MonoBehaviour& behaviour, const char* methodName)
{
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(behaviour.GetInstanceID(), &InvokeCallback, &MatchesName, const_cast<char*>(methodName));
}

bool IsInvoking(MonoBehaviour& behaviour, const char* methodName)
{
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    return calls != nullptr && calls->HasDelayedCall(behaviour.GetInstanceID(), &InvokeCallback, &MatchesName, const_cast<char*>(methodName));
}
