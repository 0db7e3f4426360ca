// The engine finds the group's classes by name: the managed wrapper it makes for a native
// Transform is a VexelEngine.Transform, and for a native RectTransform a VexelEngine.RectTransform.
#include <gtest/gtest.h>
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "ScriptApi/Transforms/RectTransform.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/ScriptApi/Transforms/TransformTestGameObject.h"

TEST(TransformEngineWrapper, NativeTransformsAreWrappedInTheirOwnClasses)
{
    const ScriptingManager& manager = GetScriptingManager();
    EXPECT_EQ(&VexelEngine::Transform_Class, manager.ClassIDToScriptingClass(Transform::kClassID));
    EXPECT_EQ(&VexelEngine::RectTransform_Class, manager.ClassIDToScriptingClass(RectTransform::kClassID));

    struct Case
    {
        const char* component;
        ManagedClassRecord* expected;
    };
    const Case cases[] = {{"Transform", &VexelEngine::Transform_Class}, {"RectTransform", &VexelEngine::RectTransform_Class}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.component);
        GameObject& gameObject = CreateGameObjectWithTransformClass("Holder", c.component);
        Transform* native = gameObject.QueryComponent<Transform>();
        ASSERT_NE(nullptr, native);
        ScriptingObject wrapper = GetManagedWrapper(native);
        ASSERT_NE(nullptr, wrapper);
        EXPECT_EQ(c.expected, wrapper->klass);
        auto* object = static_cast<VexelEngine::Object_Instance*>(wrapper);
        EXPECT_EQ(native->GetInstanceID(), object->m_ObjectInstanceID);
        EXPECT_EQ(native, object->m_NativeObjectPtr);
        // One wrapper per native object.
        EXPECT_EQ(wrapper, GetManagedWrapper(native));
        DestroyObjectHighLevel(&gameObject);
    }
}
