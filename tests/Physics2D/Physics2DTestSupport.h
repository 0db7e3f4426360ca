// Shared set-up of the 2D physics tests: the object and 2D classes registered from their lists,
// the 2D module published as the player publishes it, a fresh world with settings and a time
// manager per test, and a probe component that logs the 2D messages reaching its game object.
#pragma once
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "tests/Common/TestClassIDs.h"

// Logs "<message>:<receiver>:<other collider's game object>"; collision messages also record the
// normals of the managed Collision2D the script dispatch would build.
class Physics2DProbe : public Component
{
    VEXEL_DECLARE_OBJECT_CLASS(Physics2DProbe, Component, false)
public:
    Physics2DProbe(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();
};

struct Physics2DLogEntry
{
    std::string text;
    std::vector<Vector2f> normals;
};
std::vector<Physics2DLogEntry>& Physics2DLog();
// The log's texts that start with prefix.
std::vector<std::string> Physics2DMessages(const std::string& prefix = "");

class World2D
{
public:
    World2D();
    ~World2D();
    Physics2DSettings& settings() { return *m_Settings; }
    Physics2DManager& manager() { return *GetPhysics2DManager(); }

    GameObject& NewObject(const char* name, const Vector3f& position = Vector3f(0, 0, 0), GameObject* parent = nullptr);
    BoxCollider2D& AddBox(GameObject& go, const Vector2f& size = Vector2f(1, 1), bool trigger = false);
    Rigidbody2D& AddBody(GameObject& go);
    void Step(int count = 1);
    void Destroy(GameObject& go);

private:
    Physics2DSettings* m_Settings = nullptr;
    TimeManager* m_Time = nullptr;
    // By instance id: destroying a parent takes its children with it.
    std::vector<InstanceID> m_Objects;
};
