#include "Runtime/Physics2D/Physics2DScriptClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"

namespace
{
Physics2DScriptClasses s_Classes; // main thread only, like every script-class cache
bool s_Filled = false;

void Fill()
{
    const char* const assembly = "VexelEngine.dll";
    s_Classes.collision2D = FindScriptingClass(assembly, "VexelEngine", "Collision2D");
    s_Classes.contactPoint2D = FindScriptingClassOptional(assembly, "VexelEngine", "ContactPoint2D");
    s_Classes.raycastHit2D = FindScriptingClassOptional(assembly, "VexelEngine", "RaycastHit2D");
    s_Classes.collider2D = FindScriptingClassOptional(assembly, "VexelEngine", "Collider2D");
    s_Filled = true;
}

void Clear()
{
    s_Classes = Physics2DScriptClasses{};
    s_Filled = false;
}
} // namespace

const Physics2DScriptClasses& Physics2DScriptClasses::Get()
{
    static bool s_Registered = false;
    if (!s_Registered)
    {
        s_Registered = true;
        RegisterScriptClassCacheCallbacks(&Fill, &Clear);
    }
    if (!s_Filled)
        Fill();
    return s_Classes;
}
