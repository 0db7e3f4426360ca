// What the particle tests share: the player's class list started once per process (the playing
// list's manager and the particle system's transform handler with it), a scene of game objects
// with particle systems that is destroyed with the fixture, a physics module that answers only the
// gravity, and the instance ids that logged messages named.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemManager.h"
#include "Runtime/Player/PlayerClasses.h"
#include "tests/Foundation/Logging/LogCapture.h"

// Published as the physics module while it lives: the gravity is its only answer.
class GravityOnlyPhysics : public IPhysics
{
public:
    explicit GravityOnlyPhysics(const Vector3f& gravity) : m_Gravity(gravity), m_Previous(GetIPhysics()) { SetIPhysics(this); }
    ~GravityOnlyPhysics() override { SetIPhysics(m_Previous); }
    Vector3f GetGravity() override { return m_Gravity; }
    void* CreateCookedShape(Mesh*, CookedShapeKind, const Matrix4x4f&, uint32_t) override { return nullptr; }
    void ReleaseTriangleMeshShape(void*) override {}
    void ReleaseConvexShape(void*) override {}

private:
    Vector3f m_Gravity;
    IPhysics* m_Previous;
};

// The instance ids and modes of the messages logged while it lives.
struct LoggedObjects
{
    static inline std::vector<std::pair<int32_t, int32_t>> seen;
    PreLogHook previous = GetPreLogHook();
    LoggedObjects()
    {
        seen.clear();
        SetPreLogHook([](std::string&, std::string&, std::string&, int32_t, std::string&, int32_t*, int32_t mode, int32_t instanceID) {
            seen.push_back({instanceID, mode});
            return 0;
        });
    }
    ~LoggedObjects() { SetPreLogHook(previous); }
};

// A constant curve, and a curve running linearly from low to high over normalized time.
inline MinMaxCurve ConstantCurve(float value)
{
    MinMaxCurve curve;
    curve.scalar = value;
    curve.BuildFastCurves();
    return curve;
}

inline MinMaxCurve LineCurve(float low, float high)
{
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxCurve;
    curve.maxCurve.GetKeys().clear();
    for (Keyframe key : {Keyframe(0.0f, low), Keyframe(1.0f, high)})
    {
        key.inSlope = key.outSlope = high - low;
        curve.maxCurve.GetKeys().push_back(key);
    }
    curve.maxCurve.InvalidateCache();
    curve.BuildFastCurves();
    return curve;
}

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

    // One frame of dt as the manager's job runs it, with the main-thread work around it.
    static void Frame(ParticleSystem& system, float dt)
    {
        system.PreUpdate();
        system.Update(dt, false, false, 0);
        system.EndUpdate();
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
