// Test component classes registered under the ids and names of engine components that live in
// other libraries (renderers, cameras, colliders ...), so that the requirement rules and message
// dispatch can be exercised; plus probe classes that record what reaches them.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Objects/GameObjects/Behaviour.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Messages/MessageHandler.h"

// What the probes saw, in order ("awake:<name>:<mode>", "deactivate:<name>", "update:<name>" ...).
std::vector<std::string>& TestEvents();

// A behaviour that joins the script update manager with its own execution order.
template<class Base>
class TestManagedBehaviour : public Base
{
public:
    TestManagedBehaviour(MemoryLabel label, ObjectCreationMode mode) : Base(label, mode) {}
    void AddToManager() override { GetBehaviourManager().AddBehaviour(this->m_UpdateNode, executionOrder); }
    void RemoveFromManager() override { GetBehaviourManager().RemoveBehaviour(this->m_UpdateNode); }
    int executionOrder = 0;
};
typedef TestManagedBehaviour<Behaviour> TestBehaviourBase;

#define VEXEL_TEST_COMPONENT(Name, BaseName, ID, Abstract)                      \
    class Name : public BaseName                                                \
    {                                                                           \
        VEXEL_DECLARE_OBJECT_CLASS(Name, BaseName, ID, Abstract)                \
    public:                                                                     \
        Name(MemoryLabel label, ObjectCreationMode mode) : BaseName(label, mode) {} \
    };

VEXEL_TEST_COMPONENT(Renderer, Component, 25, true)
VEXEL_TEST_COMPONENT(MeshRenderer, Renderer, 23, false)
VEXEL_TEST_COMPONENT(MeshFilter, Component, 33, false)
VEXEL_TEST_COMPONENT(TextMesh, Component, 102, false)
VEXEL_TEST_COMPONENT(Camera, TestBehaviourBase, 20, false)
VEXEL_TEST_COMPONENT(FlareLayer, TestBehaviourBase, 124, false)
VEXEL_TEST_COMPONENT(Light, TestBehaviourBase, 108, false)
VEXEL_TEST_COMPONENT(AudioBehaviour, TestBehaviourBase, 180, true)
VEXEL_TEST_COMPONENT(AudioSource, AudioBehaviour, 82, false)
VEXEL_TEST_COMPONENT(MonoBehaviour, TestBehaviourBase, 114, false)
VEXEL_TEST_COMPONENT(Rigidbody2D, Component, 50, false)
VEXEL_TEST_COMPONENT(Collider, Component, 56, true)
VEXEL_TEST_COMPONENT(BoxCollider, Collider, 65, false)
VEXEL_TEST_COMPONENT(SphereCollider, Collider, 135, false)

// Records awakes, deactivations and the messages it handles (OnTransformChanged, OnDidAddComponent,
// OnDidRemoveComponent, OnLayersChanged, OnTransformParentChanged, OnRectTransformDimensionsChange).
class TestProbe : public Component
{
    VEXEL_DECLARE_OBJECT_CLASS(TestProbe, Component, 320, false)
public:
    TestProbe(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();
    void AwakeAfterLoad(int mode) override;
    void Deactivate(int mode) override;
    // Runs inside every handled message, after recording it.
    std::function<void(TestProbe&, const char* message)> onMessage;
    std::string tag;
    int awakeCount = 0;
};

// A behaviour that records its updates; onUpdate runs inside the update.
class TestUpdater : public TestBehaviourBase
{
    VEXEL_DECLARE_OBJECT_CLASS(TestUpdater, TestBehaviourBase, 321, false)
public:
    TestUpdater(MemoryLabel label, ObjectCreationMode mode) : TestBehaviourBase(label, mode) {}
    void Update() override;
    void AwakeAfterLoad(int mode) override;
    std::function<void()> onUpdate;
    std::string tag;
};

// Declares OnParticleCollision (a GameObject parameter) with a Component parameter: never sent it.
class TestMismatchedHandler : public Component
{
    VEXEL_DECLARE_OBJECT_CLASS(TestMismatchedHandler, Component, 322, false)
public:
    TestMismatchedHandler(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();
};

void RegisterTestComponentClasses();

// A game object with a Transform, built without going through the requirement rules.
GameObject& NewTestGameObject(const char* name, bool active = true);
void DestroyTestGameObject(GameObject& go);
template<class T>
T& AddTestComponent(GameObject& go)
{
    T* component = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kRegisterLocking));
    component->SetDefaultValues();
    go.AddComponentInternal(component);
    component->AwakeAfterLoad(4);
    return *component;
}
