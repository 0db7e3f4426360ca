#include "tests/ScriptApi/GameObjects/TestGameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"

GameObject& CreateGameObjectWithTransform(const char* name)
{
    const char* const components[] = {"Transform", nullptr};
    return CreateGameObject(name, components);
}
