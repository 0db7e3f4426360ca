// What the particle tests share: the player's class list started once per process (the playing
// list's manager and the particle system's transform handler with it), and a scene of game objects
// with particle systems that is destroyed with the fixture.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemManager.h"
#include "Runtime/Player/PlayerClasses.h"
#include "tests/Foundation/Logging/LogCapture.h"

class ParticleSystemTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static const bool started = (RegisterPlayerClasses(), Object::CallInitializeClassCallbacks(), Object::CallPostInitializeClassCallbacks(), true);
        (void)started;
    }

    void TearDown() override
    {
        for (GameObject* root : m_Roots)
            DestroyObjectHighLevel(root);
        m_Roots.clear();
    }

    // An active game object with a particle system, under parent when one is given.
    ParticleSystem& NewSystem(const char* name, GameObject* parent = nullptr)
    {
        static const char* const kComponents[] = {"Transform", "ParticleSystem", nullptr};
        GameObject& gameObject = CreateGameObjectWithHideFlags(name, true, 0, kComponents);
        Adopt(gameObject, parent);
        return *gameObject.QueryComponent<ParticleSystem>();
    }

    // An active game object with only a transform.
    GameObject& NewHolder(const char* name, GameObject* parent = nullptr)
    {
        static const char* const kComponents[] = {"Transform", nullptr};
        GameObject& gameObject = CreateGameObjectWithHideFlags(name, true, 0, kComponents);
        Adopt(gameObject, parent);
        return gameObject;
    }

    static size_t PlayingCount()
    {
        const ParticleSystemManager* manager = GetParticleSystemManagerPtr();
        return manager != nullptr ? manager->GetPlayingCount() : 0;
    }

    static bool IsOnPlayingList(const ParticleSystem& system)
    {
        const ParticleSystemManager* manager = GetParticleSystemManagerPtr();
        const int32_t index = system.GetPlayingIndex();
        return manager != nullptr && index >= 0 && size_t(index) < manager->GetPlayingCount() && manager->GetPlayingSystem(size_t(index)) == &system;
    }

    // Forgets a root the test destroyed itself.
    void Forget(GameObject& root) { m_Roots.erase(std::remove(m_Roots.begin(), m_Roots.end(), &root), m_Roots.end()); }

    LogCapture m_Log;

private:
    void Adopt(GameObject& gameObject, GameObject* parent)
    {
        if (parent != nullptr)
            gameObject.GetTransform().SetParent(parent->GetTransformPtr());
        else
            m_Roots.push_back(&gameObject);
    }

    std::vector<GameObject*> m_Roots;
};
