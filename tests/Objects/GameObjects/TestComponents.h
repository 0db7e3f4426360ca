// Probe components that record what reaches them, and the registration of the test components:
// these probes and the stand-ins of engine components that live in other libraries (renderers,
// cameras, colliders ...), so that the requirement rules and message dispatch can be exercised.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Objects/GameObjects/Behaviour.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "tests/Common/StandInClass.h"
#include "tests/Common/TestClassIDs.h"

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

// Records awakes, deactivations and the messages it handles (OnTransformChanged, OnDidAddComponent,
// OnDidRemoveComponent, OnLayersChanged, OnTransformParentChanged, OnRectTransformDimensionsChange).
class TestProbe : public Component
{
    VEXEL_DECLARE_OBJECT_CLASS(TestProbe, Component, false)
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
    VEXEL_DECLARE_OBJECT_CLASS(TestUpdater, TestBehaviourBase, false)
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
    VEXEL_DECLARE_OBJECT_CLASS(TestMismatchedHandler, Component, false)
public:
    TestMismatchedHandler(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();
};

// The stand-ins of the engine components the tests use; called once every linked class registered.
void RegisterComponentStandIns();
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
