#include "Runtime/Mono/ScriptBindings/WWWScriptBindings.h"
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Serialization/WWW/WWW.h"

namespace WWWScriptBindings
{
    namespace
    {
        ScriptingNativeRecordWrapper* Wrapper(WWW_Instance* self) { return reinterpret_cast<ScriptingNativeRecordWrapper*>(self); }

        ManagedArray* NewByteArray(const uint8_t* bytes, size_t size)
        {
            ScriptingArrayPtr array = ScriptingArrayNew(GetBuiltinScriptingClasses().systemByte, 1, static_cast<int32_t>(size));
            if (size != 0 && bytes != nullptr)
                std::memcpy(ScriptingArrayElementPtr(array, 0, 1), bytes, size);
            return array;
        }
    }

    WWW& Self(WWW_Instance* self)
    {
        if (self == nullptr || Wrapper(self)->nativeRecord == nullptr)
            ScriptingRaiseNullReferenceException("WWW class has already been disposed.");
        return *static_cast<WWW*>(Wrapper(self)->nativeRecord);
    }

    void InitWWW(WWW_Instance* self, ManagedString* url, ManagedArray* postData, ManagedArray* headers)
    {
        ScriptingCheckNotNull(self);
        const EngineString address = ScriptingStringArgument(url);
        WWWHeaders requestHeaders;
        const int32_t headerCount = GetScriptingArrayLength(headers);
        for (int32_t i = 0; i + 1 < headerCount; i += 2)
        {
            ManagedString* name = *static_cast<ManagedString**>(ScriptingArrayElementPtr(headers, i, sizeof(ManagedString*)));
            ManagedString* value = *static_cast<ManagedString**>(ScriptingArrayElementPtr(headers, i + 1, sizeof(ManagedString*)));
            // Whole strings, zero bytes included: the transfer refuses a header that holds one.
            const EngineString nameText = ScriptingStringArgument(name), valueText = ScriptingStringArgument(value);
            requestHeaders[std::string(nameText.c_str(), nameText.size())] = std::string(valueText.c_str(), valueText.size());
        }
        const void* body = nullptr;
        int32_t bodyLength = -1;
        if (postData != nullptr)
        {
            bodyLength = GetScriptingArrayLength(postData);
            body = bodyLength > 0 ? ScriptingArrayElementPtr(postData, 0, 1) : nullptr;
        }
        // A second InitWWW on one object replaces (and releases) the first download.
        WWW* previous = static_cast<WWW*>(Wrapper(self)->nativeRecord);
        Wrapper(self)->nativeRecord = WWW::Create(address.c_str(), body, bodyLength, requestHeaders, false, Hash128(), 0);
        if (previous != nullptr)
            previous->Release();
    }

    void DestroyWWW(WWW_Instance* self, ManagedBool cancel)
    {
        if (self == nullptr)
            return;
        WWW* www = static_cast<WWW*>(Wrapper(self)->nativeRecord);
        Wrapper(self)->nativeRecord = nullptr;
        if (www == nullptr)
            return;
        if (cancel != 0)
            www->Cancel();
        www->Release();
    }

    ManagedBool get_isDone(WWW_Instance* self) { return ScriptingBool(Self(self).IsDone()); }

    ManagedString* get_error(WWW_Instance* self)
    {
        const char* error = Self(self).GetError();
        return error != nullptr ? ScriptingStringNew(error) : nullptr;
    }

    ManagedString* get_responseHeadersString(WWW_Instance* self) { return ScriptingStringResult(EngineString(Self(self).GetResponseHeaders().c_str())); }

    ManagedArray* get_bytes(WWW_Instance* self)
    {
        WWW& www = Self(self);
        if (www.GetKind() == 2)
        {
            ErrorString("WWWCached data can only be accessed using the assetBundle property!");
            return nullptr;
        }
        if (www.GetSecurityPolicy() != 1)
            ScriptingRaiseSecurityException("No valid crossdomain policy available to allow access");
        if (www.GetError() == nullptr && !www.IsDownloadComplete())
            return NewByteArray(nullptr, 0);
        return NewByteArray(www.GetData(), size_t(www.GetSize()));
    }
}
