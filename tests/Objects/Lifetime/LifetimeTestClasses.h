// Classes of the lifetime tests: a component that counts its destructions (and where they ran),
// a component and an asset that hold references, with transfers so that they can be cloned and swept.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>
#include "Runtime/Objects/BaseClasses/NamedObject.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObjects/Component.h"
#include "tests/Common/TestClassIDs.h"

class TestCounted : public Component
{
    VEXEL_DECLARE_OBJECT_CLASS(TestCounted, Component, false)
public:
    TestCounted(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~TestCounted() override;
    void Deactivate(int mode) override
    {
        Component::Deactivate(mode);
        if (onDeactivate)
            onDeactivate();
    }
    void WillDestroyComponent() override
    {
        if (onWillDestroy)
            onWillDestroy();
    }
    std::function<void()> onDeactivate;
    std::function<void()> onWillDestroy;
    static std::atomic<int> s_Destroyed;
    static std::atomic<int> s_DestroyedOnBatchThread;
};

class TestReferencing : public Component
{
    VEXEL_DECLARE_OBJECT_CLASS(TestReferencing, Component, false)
public:
    TestReferencing(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int32_t m_Value = 0;
    PPtr<Object> m_Inside;
    PPtr<Object> m_Outside;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The component's own stored field (its game object) is set by the cloning skeleton.
        EditorExtension::Transfer(transfer);
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Inside, "m_Inside");
        transfer.Transfer(m_Outside, "m_Outside");
    }
};

class TestAsset : public NamedObject
{
    VEXEL_DECLARE_OBJECT_CLASS(TestAsset, NamedObject, false)
public:
    TestAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    std::vector<PPtr<Object>> m_References;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_References, "m_References");
    }
};

// Called by the object test environment before the derivation table is built.
void RegisterLifetimeTestClasses();
