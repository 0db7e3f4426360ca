#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"

namespace
{
    class KinetraAnimation : public IAnimation
    {
    public:
        // The animator runtime brings skeletons; until then no animator offers one.
        bool GetSkeletonIndices(Component&, const uint32_t*, size_t, uint16_t*) override { return false; }
        void RegisterAnimationBinding(int32_t classID, int32_t bindingType, IAnimationBinding* binding) override
        {
            if (AnimationBindingCache* cache = AnimationBindingCache::Get())
                cache->Register(classID, bindingType, binding);
        }
        JobSyncPoint* GetAnimatorJobSyncPoint(Component&) override { return nullptr; }
    };

    KinetraAnimation* s_Module = nullptr; // main thread only

    void AnimationModuleRegistered() {}

    // Script classes went away: the tables built over them go too.
    void ClearScriptFieldTables()
    {
        if (AnimationBindingCache* cache = AnimationBindingCache::Get())
            cache->ClearScriptFieldTables();
    }
}

void CreateAnimationInterface()
{
    if (s_Module != nullptr)
        return;
    AnimationBindingCache::Create();
    GetEngineEventCallbacks().unusedEvent1.Register(&ClearScriptFieldTables);
    s_Module = VEXEL_NEW(KinetraAnimation, kMemAnimation);
    SetIAnimation(s_Module);
}

void DestroyAnimationInterface()
{
    if (GetIAnimation() == s_Module)
        SetIAnimation(nullptr);
    VEXEL_DELETE(s_Module, kMemAnimation);
    s_Module = nullptr;
    GetEngineEventCallbacks().unusedEvent1.Unregister(&ClearScriptFieldTables);
    AnimationBindingCache::Destroy();
}

void RegisterAnimationModule(EngineModuleCallbacks& callbacks)
{
    callbacks.moduleStart.Register(&CreateAnimationInterface);
    callbacks.moduleRegistered.Register(&AnimationModuleRegistered);
    callbacks.moduleStop.Register(&DestroyAnimationInterface);
}
