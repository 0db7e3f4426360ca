#include "Runtime/Camera/Effects/ScriptRenderCallbacks.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Effects/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
void InvokeOnRenderObject(Behaviour& behaviour)
{
    if (behaviour.IsScriptBehaviour())
        static_cast<MonoBehaviour&>(behaviour).CallOnRenderObject();
}

void AddRenderObject(BehaviourListNode& node)
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->AddOnRenderObject(node);
}

ImageFilter ScriptImageEffect(MonoBehaviour& behaviour, bool transformsToLDR, bool opaque)
{
    ImageFilter filter;
    filter.owner = &behaviour;
    filter.render = &RenderScriptImageEffect;
    filter.transformsToLDR = transformsToLDR ? 1 : 0;
    filter.opaque = opaque ? 1 : 0;
    return filter;
}

void AddImageEffect(Component& camera, MonoBehaviour& behaviour, bool transformsToLDR, bool opaque)
{
    static_cast<Camera&>(camera).AddImageFilter(ScriptImageEffect(behaviour, transformsToLDR, opaque));
}

void RemoveImageEffect(Component& camera, MonoBehaviour& behaviour)
{
    static_cast<Camera&>(camera).RemoveImageFilter(ScriptImageEffect(behaviour, false, false));
}
}

void RenderScriptImageEffect(Component* owner, RenderTexture* source, RenderTexture* destination)
{
    if (owner != nullptr && owner->IsScriptBehaviour())
        static_cast<MonoBehaviour*>(owner)->CallOnRenderImage(source, destination);
}

void InstallScriptRenderCallbacks()
{
    SetOnRenderObjectInvoker(&InvokeOnRenderObject);
    ScriptRenderHooks hooks;
    hooks.addRenderObject = &AddRenderObject;
    hooks.addImageEffect = &AddImageEffect;
    hooks.removeImageEffect = &RemoveImageEffect;
    SetScriptRenderHooks(hooks);
}

void UninstallScriptRenderCallbacks()
{
    SetScriptRenderHooks(ScriptRenderHooks());
    SetOnRenderObjectInvoker(nullptr);
}
