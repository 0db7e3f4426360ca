#include "tests/Mono/TestGameObjects.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"

GameObject& CreateTestGameObject(const char* name)
{
    const char* const components[] = {"Transform", nullptr};
    return CreateGameObject(name, components);
}
