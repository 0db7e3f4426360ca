// The internal calls of VexelEngine.WWW: the managed object holds one reference of a WWW download
// object in its first field. Calls on a disposed object raise NullReferenceException
// ("WWW class has already been disposed."). GetTexture lives with the textures
// (Runtime/Graphics/Texture/WWWTextureScriptBindings.h).
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

class WWW;

namespace WWWScriptBindings
{
    using VexelEngine::WWW_Instance;

    // Starts the download: headers in (name, value) pairs, a trailing name without value ignored;
    // without body (or with an empty one) a GET, else a POST.
    void InitWWW(WWW_Instance* self, ManagedString* url, ManagedArray* postData, ManagedArray* headers);
    // Takes the download out of the object, cancels it when asked, and drops its reference.
    void DestroyWWW(WWW_Instance* self, ManagedBool cancel);
    ManagedBool get_isDone(WWW_Instance* self);
    ManagedString* get_error(WWW_Instance* self);
    ManagedString* get_responseHeadersString(WWW_Instance* self);
    ManagedArray* get_bytes(WWW_Instance* self);

    // The download of the object, raising when it is disposed.
    WWW& Self(WWW_Instance* self);
}
