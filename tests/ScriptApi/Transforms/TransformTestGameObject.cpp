#include "tests/ScriptApi/Transforms/TransformTestGameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"

GameObject& CreateGameObjectWithTransformClass(const char* name, const char* transformClass)
{
    const char* const components[] = {transformClass, nullptr};
    return CreateGameObject(name, components);
}
