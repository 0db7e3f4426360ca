#include "Runtime/Objects/BaseClasses/ClassRegistration.h"
#include "Runtime/Objects/BaseClasses/EditorExtension.h"
#include "Runtime/Objects/BaseClasses/NamedObject.h"
#include "Runtime/Objects/DelayedCall/DelayedCallManager.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Lifetime/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Objects/Managers/BuildSettings.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Transform/Transform.h"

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
    RegisterClassEntry<BuildSettings>();
    RegisterClassEntry<PlayerSettings>(&PlayerSettings::InitializeClass, &PlayerSettings::PostInitializeClass, &PlayerSettings::CleanupClass);
    RegisterClassEntry<ResourceManager>();
    RegisterClassEntry<NamedObject>();
    RegisterClassEntry<GameObject>(&GameObject::InitializeClass, &GameObject::PostInitializeClass, &GameObject::CleanupClass);
    RegisterClassEntry<Component>();
    RegisterClassEntry<Behaviour>(&Behaviour::InitializeClass, nullptr, &Behaviour::CleanupClass);
    RegisterClassEntry<Transform>();
    RegisterClassEntry<RectTransform>(&RectTransform::InitializeClass);
    RegisterClassEntry<TimeManager>();
    RegisterClassEntry<InputManager>(&InputManager::InitializeClass, nullptr, &InputManager::CleanupClass);
    RegisterClassEntry<DelayedCallManager>();
    RegisterClassEntry<RuntimeInitializeOnLoadManager>(&RuntimeInitializeOnLoadManager::InitializeClass, nullptr,
                                                       &RuntimeInitializeOnLoadManager::CleanupClass);
}
