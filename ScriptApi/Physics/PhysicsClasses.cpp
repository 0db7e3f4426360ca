#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/PhysicsReports.h"

void DefinePhysicsClasses(ManagedImage* image)
{
    VexelEngine::DefinePhysicsClass(image);
    VexelEngine::DefineColliderClasses(image);
    VexelEngine::DefinePhysicsReportClasses(image);
}
