// VexelEngine.WWW::GetTexture: the one WWW call that needs the texture library.
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureInternalCalls.h"
#include "Runtime/Mono/ScriptBindings/WWWScriptBindings.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Serialization/WWW/WWW.h"

namespace WWWScriptBindings
{
    VexelEngine::Object_Instance* GetTexture(VexelEngine::WWW_Instance* self, ManagedBool markNonReadable)
    {
        WWW& www = Self(self);
        if (www.GetKind() == 2)
        {
            ErrorString("WWWCached data can only be accessed using the assetBundle property!");
            return nullptr;
        }
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
        if (texture == nullptr)
            return nullptr;
        texture->SetDefaultValues();
        texture->AwakeAfterLoad(4);
        const bool complete = www.IsDownloadComplete();
        if (complete)
            texture->LoadImage(www.GetData(), size_t(www.GetSize()), false, markNonReadable != 0);
        else
            texture->LoadImage(nullptr, 0, false, markNonReadable != 0);
        if (complete && www.GetSecurityPolicy() != 1)
        {
            texture->SetIsReadable(false);
            WithdrawScriptScreenReadPermission();
        }
        return reinterpret_cast<VexelEngine::Object_Instance*>(GetManagedWrapper(texture));
    }
}
