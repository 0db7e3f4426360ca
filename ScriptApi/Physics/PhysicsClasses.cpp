#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/Physics2D.h"
#include "ScriptApi/Physics/PhysicsReports.h"
#include "ScriptApi/Physics/Rigidbody.h"

void DefinePhysicsClasses(ManagedImage* image)
{
    VexelEngine::DefinePhysicsClass(image);
    VexelEngine::DefineRigidbodyClasses(image);
    VexelEngine::DefineColliderClasses(image);
    VexelEngine::DefinePhysicsReportClasses(image);
    VexelEngine::DefinePhysics2DClasses(image);
}
