#include "Runtime/Objects/BaseClasses/ClassRegistration.h"
#include "Runtime/Objects/BaseClasses/EditorExtension.h"
#include "Runtime/Objects/BaseClasses/NamedObject.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Managers/TagManager.h"

namespace
{
    template<class T>
    void RegisterClassEntry(void (*initFn)() = nullptr, void (*postInitFn)() = nullptr, void (*cleanupFn)() = nullptr)
    {
        RegisterClassCallbacks(T::kClassID, &T::RegisterClass, initFn, postInitFn, cleanupFn);
    }
}

void RegisterAllClasses()
{
    RegisterClassEntry<LevelGameManager>();
    RegisterClassEntry<GlobalGameManager>();
    RegisterClassEntry<GameManager>();
    RegisterClassEntry<EditorExtension>();
    RegisterClassEntry<TagManager>();
    RegisterClassEntry<NamedObject>();
}
