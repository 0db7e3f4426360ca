#include "Runtime/Physics2D/Physics2DInternalCalls.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Physics2DScriptClasses.h"

namespace Physics2DScriptBindings
{
    namespace
    {
        Vector2f& V(Vector2* value) { return ScriptingValue<Vector2f>(value); }
    }

    void BoxCollider2D_INTERNAL_set_size(BoxCollider2D_Instance* self, Vector2* value) { ScriptingObjectToNative<BoxCollider2D>(self).SetSize(V(value)); }
    void Collider2D_set_isTrigger(Collider2D_Instance* self, ManagedBool value) { ScriptingObjectToNative<Collider2D>(self).SetIsTrigger(value != 0); }
    void Collider2D_INTERNAL_set_offset(Collider2D_Instance* self, Vector2* value) { ScriptingObjectToNative<Collider2D>(self).SetOffset(V(value)); }

    Collider2D_Instance* Physics2D_INTERNAL_CALL_OverlapPoint(Vector2* point, int32_t layerMask, float minDepth, float maxDepth)
    {
        Physics2DManager* manager = GetPhysics2DManager();
        Collider2D* found = manager != nullptr ? manager->OverlapPoint(V(point), uint32_t(layerMask), minDepth, maxDepth) : nullptr;
        return reinterpret_cast<Collider2D_Instance*>(GetManagedWrapper(found));
    }

    ManagedArray* Physics2D_INTERNAL_CALL_OverlapPointAll(Vector2* point, int32_t layerMask, float minDepth, float maxDepth)
    {
        dynamic_array<Collider2D*> found(kMemTempAlloc);
        OverlapPointQuery2D::Run(V(point), uint32_t(layerMask), found, minDepth, maxDepth);
        ScriptingClassPtr element = Physics2DScriptClasses::Get().collider2D;
        if (element == nullptr)
            element = GetScriptingManager().ClassIDToScriptingClass(kClassID_Collider2D);
        ManagedArray* array = ScriptingArrayNew(element, sizeof(ScriptingObject), int32_t(found.size()));
        for (size_t i = 0; i < found.size(); ++i)
            ScriptingArraySetRef(array, int32_t(i), GetManagedWrapper(found[i]));
        return array;
    }
}

void RegisterPhysics2DInternalCalls() { VEXEL_PHYSICS2D_INTERNAL_CALL_BINDINGS(VEXEL_REGISTER_INTERNAL_CALL) }
