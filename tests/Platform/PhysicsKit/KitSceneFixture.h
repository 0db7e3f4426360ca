// The kit scene the kit's tests share: a foundation over malloc, a physics object, a scene over the
// rigid-body library with a reduced filter shader, a recorder of its reports and a default material.
#pragma once
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "Platform/PhysicsKit/PhysicsKit.h"

namespace PhysicsKitTest
{
using namespace PhysicsKit;

struct MallocAllocator : AllocatorCallback
{
    void* allocate(size_t size, const char*, const char*, int) override { return std::aligned_alloc(16, (size + 15) & ~size_t(15)); }
    void deallocate(void* pointer) override { std::free(pointer); }
};

struct RecordingErrors : ErrorCallback
{
    std::vector<std::string> messages;
    void reportError(int32_t, const char* message, const char*, int) override { messages.push_back(message); }
};

// The pair rules the engine's filter uses, reduced to what these tests need: bit 4 of word 2
// suppresses; triggers get found and lost; contacts resolve and report found, persists and lost.
inline uint32_t TestShader(uint32_t attributes0, const FilterData& a, uint32_t attributes1, const FilterData& b, uint32_t& flags)
{
    if ((a.word2 & 0x10) != 0 || (b.word2 & 0x10) != 0)
        return kFilterSuppress;
    if (((attributes0 | attributes1) & kFilterObjectTrigger) != 0)
        flags = kPairNotifyTouchFound | kPairNotifyTouchLost;
    else
        flags = kPairResolveContacts | kPairNotifyTouchFound | kPairNotifyTouchPersists | kPairNotifyTouchLost | kPairNotifyContactPoints;
    return kFilterDefault;
}

struct Event
{
    bool trigger;
    Shape* a;
    Shape* b;
    uint32_t status;
    uint32_t points;
    bool impulses;
    uint32_t removed;
};

struct Recorder : SimulationEventCallback
{
    std::vector<Event> events;
    void onTrigger(TriggerPair* pairs, uint32_t count) override
    {
        for (uint32_t i = 0; i < count; ++i)
            events.push_back(Event{true, pairs[i].triggerShape, pairs[i].otherShape, pairs[i].status, 0, false, pairs[i].flags});
    }
    void onContact(const ContactPairHeader&, const ContactPair* pairs, uint32_t count) override
    {
        for (uint32_t i = 0; i < count; ++i)
            events.push_back(Event{false, pairs[i].shapes[0], pairs[i].shapes[1], pairs[i].events, pairs[i].pointCount, pairs[i].hasImpulses,
                                   pairs[i].flags});
    }
    void onConstraintBreak() override {}
    void onWake(Actor**, uint32_t) override {}
    void onSleep(Actor**, uint32_t) override {}
};

class KitScene : public testing::Test
{
protected:
    MallocAllocator allocator;
    RecordingErrors errors;
    Foundation* foundation = nullptr;
    Physics* physics = nullptr;
    Scene* scene = nullptr;
    Material* material = nullptr;
    Recorder recorder;

    void SetUp() override
    {
        foundation = CreateFoundation(kKitVersion, allocator, errors);
        ASSERT_NE(foundation, nullptr);
        physics = CreatePhysics(kKitVersion, *foundation, TolerancesScale());
        SceneDesc desc;
        desc.filterShader = &TestShader;
        scene = physics->createScene(desc);
        scene->setSimulationEventCallback(&recorder);
        material = physics->createMaterial(0.6f, 0.6f, 0);
    }
    void TearDown() override
    {
        // Actors belong to their creators, not to the scene.
        for (Actor* actor : std::vector<Actor*>(scene->getActors()))
            actor->release();
        delete scene;
        physics->release();
        foundation->release();
    }
    Pose At(float x, float y, float z)
    {
        Pose pose;
        pose.p = Vec3{x, y, z};
        return pose;
    }
    Shape* StaticBox(Vec3 position, Vec3 halfExtents, uint32_t flags = kShapeSimulation | kShapeSceneQuery)
    {
        Actor* actor = physics->createRigidStatic(At(position.x, position.y, position.z));
        Shape* shape = actor->createShape(Geometry::Box(halfExtents), *material, flags);
        scene->addActor(*actor);
        return shape;
    }
    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            scene->simulate(1.0f / 50.0f, nullptr);
            scene->fetchResults(true);
        }
    }
    std::vector<uint32_t> StatusesOf(bool trigger)
    {
        std::vector<uint32_t> out;
        for (const Event& e : recorder.events)
            if (e.trigger == trigger)
                out.push_back(e.status);
        return out;
    }
};
} // namespace PhysicsKitTest
