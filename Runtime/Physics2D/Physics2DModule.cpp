#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DWorld.h"

namespace
{
Physics2DManager* s_Module = nullptr; // main thread only

void StartPhysics2DModule()
{
    if (s_Module == nullptr)
        s_Module = VEXEL_NEW(Physics2DManager, kMemPhysics2D);
    SetIPhysics2D(s_Module);
    Physics2DWorld::SetManager(s_Module);
}

void StopPhysics2DModule()
{
    if (GetIPhysics2D() == s_Module)
        SetIPhysics2D(nullptr);
    if (Physics2DWorld::GetManager() == s_Module)
        Physics2DWorld::SetManager(nullptr);
    VEXEL_DELETE(s_Module, kMemPhysics2D);
    s_Module = nullptr;
}
} // namespace

void RegisterPhysics2DModule(EngineModuleCallbacks& callbacks)
{
    callbacks.moduleStart.Register(&StartPhysics2DModule);
    callbacks.moduleStop.Register(&StopPhysics2DModule);
}
