// The object library's classes with their init, post-init and cleanup callbacks: the object
// library's part of the player's one class list (Runtime/Player/PlayerClasses.cpp), which registers
// every entry together with its transfers. Test environments without the player register from the
// same list. Including this brings in each listed class with its templated Transfer.
#pragma once
#include "Runtime/Objects/BaseClasses/EditorExtension.h"
#include "Runtime/Objects/BaseClasses/NamedObject.h"
#include "Runtime/Objects/DelayedCall/DelayedCallManager.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectTransfer.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Lifetime/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Objects/Managers/BuildSettings.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Managers/PlayerSettingsTransfer.h"
#include "Runtime/Objects/Managers/ResourceManagerTransfer.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/TransformTransfer.h"

// CLASS(Type, initialize, postInitialize, cleanup), each callback a function pointer or nullptr.
#define VEXEL_OBJECT_CLASS_LIST(CLASS)                                                                     \
    CLASS(LevelGameManager, nullptr, nullptr, nullptr)                                                     \
    CLASS(GlobalGameManager, nullptr, nullptr, nullptr)                                                    \
    CLASS(GameManager, nullptr, nullptr, nullptr)                                                          \
    CLASS(EditorExtension, nullptr, nullptr, nullptr)                                                      \
    CLASS(TagManager, nullptr, nullptr, nullptr)                                                           \
    CLASS(BuildSettings, nullptr, nullptr, nullptr)                                                        \
    CLASS(PlayerSettings, &PlayerSettings::InitializeClass, &PlayerSettings::PostInitializeClass,          \
          &PlayerSettings::CleanupClass)                                                                   \
    CLASS(ResourceManager, nullptr, nullptr, nullptr)                                                      \
    CLASS(NamedObject, nullptr, nullptr, nullptr)                                                          \
    CLASS(GameObject, &GameObject::InitializeClass, &GameObject::PostInitializeClass, &GameObject::CleanupClass) \
    CLASS(Component, nullptr, nullptr, nullptr)                                                            \
    CLASS(Behaviour, &Behaviour::InitializeClass, nullptr, &Behaviour::CleanupClass)                       \
    CLASS(Transform, nullptr, nullptr, nullptr)                                                            \
    CLASS(RectTransform, &RectTransform::InitializeClass, nullptr, nullptr)                                \
    CLASS(TimeManager, nullptr, nullptr, nullptr)                                                          \
    CLASS(InputManager, &InputManager::InitializeClass, nullptr, &InputManager::CleanupClass)              \
    CLASS(DelayedCallManager, nullptr, nullptr, nullptr)                                                   \
    CLASS(RuntimeInitializeOnLoadManager, &RuntimeInitializeOnLoadManager::InitializeClass, nullptr,       \
          &RuntimeInitializeOnLoadManager::CleanupClass)
