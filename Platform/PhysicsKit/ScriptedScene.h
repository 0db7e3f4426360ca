// The scripted scene: a kit scene whose steps move nothing and whose reports are the ones the
// caller injected since the last fetch, delivered in injection order inside fetchResults. Shapes,
// actors, tasks and the released-shape rules are the kit's own, so engine code runs unchanged
// over it; tests use it to drive report routing.
#pragma once
#include <vector>
#include "Platform/PhysicsKit/PhysicsKit.h"

namespace PhysicsKit
{
class ScriptedScene : public Scene
{
public:
    explicit ScriptedScene(const SceneDesc& desc) : Scene(desc) {}

    // A trigger pair report; a released shape gets its removed flag at delivery.
    void injectTrigger(Shape& triggerShape, Shape& otherShape, uint32_t status);
    // A contact pair report with its points (as many as given) and, when asked, their impulses.
    void injectContact(Shape& shape0, Shape& shape1, uint32_t events, const std::vector<ContactPoint>& points, bool withImpulses);
    uint32_t getStepCount() const { return m_StepCount; }

    bool raycast(const Vec3&, const Vec3&, float, const QueryFilter&, QueryFilterCallback*, QueryHit&) override { return false; }
    void raycastMultiple(const Vec3&, const Vec3&, float, const QueryFilter&, QueryFilterCallback*, HitBatchCallback&) override {}
    bool sweepCapsule(float, float, const Pose&, const Vec3&, float, const QueryFilter&, QueryFilterCallback*, QueryHit&) override
    {
        return false;
    }

protected:
    void onActorAdded(Actor&) override {}
    void onActorRemoved(Actor&) override {}
    void onShapeAdded(Shape&) override {}
    void onShapeRemoved(Shape&) override {}
    void onShapeChanged(Shape&) override {}
    void onActorPoseChanged(Actor&, bool) override {}
    void onActorChanged(Actor&) override {}
    void onResetFiltering(Actor&) override {}
    Vec3 backendLinearVelocity(const Actor&) const override { return Vec3(); }
    void backendSetLinearVelocity(Actor&, const Vec3&, bool) override {}
    Vec3 backendAngularVelocity(const Actor&) const override { return Vec3(); }
    void backendSetAngularVelocity(Actor&, const Vec3&, bool) override {}
    bool backendIsSleeping(const Actor&) const override { return false; }
    void backendWakeUp(Actor&) override {}
    void step(float) override { ++m_StepCount; }
    void deliverReports() override;

private:
    struct Report
    {
        bool trigger;
        Shape* shapes[2];
        uint32_t events;
        std::vector<ContactPoint> points;
        bool withImpulses;
    };
    std::vector<Report> m_Reports;
    uint32_t m_StepCount = 0;
};
} // namespace PhysicsKit
