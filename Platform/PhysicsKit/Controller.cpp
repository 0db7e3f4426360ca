#include "Platform/PhysicsKit/Controller.h"
#include <algorithm>
#include <cmath>
#include "Platform/PhysicsKit/KitMath.h"

namespace PhysicsKit
{
namespace
{
// Each sweep stops this far short of what it hit, so the next sweep starts clear of it.
constexpr float kBackoff = 0.002f;
constexpr int kSlideIterations = 10;
constexpr int kDepenetrationIterations = 4;

Vec3 ToVec3(const ExtendedVec3& v) { return Vec3{float(v.x), float(v.y), float(v.z)}; }
ExtendedVec3 Offset(const ExtendedVec3& p, const Vec3& d, float s)
{
    return ExtendedVec3{p.x + double(d.x) * s, p.y + double(d.y) * s, p.z + double(d.z) * s};
}
double Along(const ExtendedVec3& p, const Vec3& axis) { return p.x * axis.x + p.y * axis.y + p.z * axis.z; }

Vec3 Normalized(const Vec3& v)
{
    const float length = Length(v);
    return length > 0 ? Scale(v, 1.0f / length) : Vec3();
}

// The shortest-arc rotation of the X axis onto a unit vector.
Quat RotationFromX(const Vec3& to)
{
    if (to.x < -0.99999f)
        return Quat{0, 0, 1, 0};
    const Vec3 axis = Cross(Vec3{1, 0, 0}, to);
    Quat q{axis.x, axis.y, axis.z, 1.0f + to.x};
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return Quat{q.x / n, q.y / n, q.z / n, q.w / n};
}

bool Finite(float v) { return std::isfinite(v); }
} // namespace

bool CapsuleControllerDesc::isValid() const
{
    // Sizes and the position must also be finite: stored data may hold anything.
    const bool finite = Finite(radius) && Finite(height) && Finite(contactOffset) && Finite(stepOffset) && std::isfinite(position.x) &&
                        std::isfinite(position.y) && std::isfinite(position.z);
    return finite && type <= kControllerCapsule && scaleCoeff >= 0 && volumeGrowth >= 1 && density >= 0 && slopeLimit >= 0 &&
           stepOffset >= 0 && contactOffset > 0 && material != nullptr && radius > 0 && height > 0 && stepOffset <= 2 * radius + height;
}

// What one move gathers: the query set-up and the shapes reported so far.
struct Controller::MoveState
{
    // The kit's own rules before the caller's: the controller's own actor, triggers and shapes
    // outside queries never block it, nor a controller the controller filter lets through.
    class Filter : public QueryFilterCallback
    {
    public:
        Filter(Controller& self, const ControllerFilters& filters) : m_Self(self), m_Filters(filters) {}
        QueryHitType preFilter(const FilterData& data, const Shape& shape, const Actor& actor) override
        {
            if (&actor == m_Self.m_Actor)
                return kQueryHitNone;
            if ((shape.getFlags() & kShapeTrigger) != 0 || (shape.getFlags() & kShapeSceneQuery) == 0)
                return kQueryHitNone;
            if (Controller* other = m_Self.m_Manager.controllerOf(actor))
                if (m_Filters.cctFilterCallback != nullptr && !m_Filters.cctFilterCallback->filter(m_Self, *other))
                    return kQueryHitNone;
            if ((m_Filters.filterFlags & kQueryPrefilter) != 0 && m_Filters.filterCallback != nullptr)
                return m_Filters.filterCallback->preFilter(data, shape, actor);
            return kQueryHitBlock;
        }
        QueryHitType postFilter(const FilterData& data, const QueryHit& hit) override
        {
            if ((m_Filters.filterFlags & kQueryPostfilter) != 0 && m_Filters.filterCallback != nullptr)
                return m_Filters.filterCallback->postFilter(data, hit);
            return kQueryHitBlock;
        }

    private:
        Controller& m_Self;
        const ControllerFilters& m_Filters;
    };

    MoveState(Controller& self, const ControllerFilters& filters) : filter(self, filters)
    {
        if (filters.filterData != nullptr)
            query.data = *filters.filterData;
        query.statics = (filters.filterFlags & kQueryStatic) != 0;
        query.dynamics = (filters.filterFlags & kQueryDynamic) != 0;
    }

    Filter filter;
    QueryFilter query;
    std::vector<const Shape*> reported;
    std::vector<Penetration> penetrations;
    Vec3 direction;
    float length = 0;
};

Controller::Controller(ControllerManager& manager, const CapsuleControllerDesc& desc)
    : m_Manager(manager), m_Position(desc.position), m_Up(Normalized(desc.upDirection)), m_SlopeLimit(desc.slopeLimit),
      m_ContactOffset(desc.contactOffset), m_StepOffset(desc.stepOffset), m_ScaleCoeff(desc.scaleCoeff), m_Radius(desc.radius),
      m_Height(desc.height), m_NonWalkableMode(desc.nonWalkableMode), m_Report(desc.reportCallback), m_UserData(desc.userData)
{
    if (Length(m_Up) == 0)
        m_Up = Vec3{0, 1, 0};
    m_UpRotation = RotationFromX(m_Up);
    m_Actor = new Actor(Actor::kDynamic);
    m_Actor->m_Pose = Pose{Quat(), ToVec3(m_Position)};
    m_Actor->setKinematic(true);
    m_Shape = m_Actor->createShape(Geometry::Capsule(m_Radius * m_ScaleCoeff, 0.5f * m_Height * m_ScaleCoeff), *desc.material,
                                   kShapeSimulation | kShapeSceneQuery);
    if (m_Shape != nullptr)
        m_Shape->setLocalPose(Pose{m_UpRotation, Vec3()});
    manager.getScene().addActor(*m_Actor);
}

Controller::~Controller() = default;

Scene* Controller::getScene() const { return &m_Manager.getScene(); }

void Controller::release()
{
    m_Manager.forget(*this);
    if (m_Actor != nullptr)
        m_Actor->release();
    delete this;
}

void Controller::updateProxy()
{
    if (m_Shape != nullptr)
        m_Shape->setGeometry(Geometry::Capsule(m_Radius * m_ScaleCoeff, 0.5f * m_Height * m_ScaleCoeff));
}

bool Controller::setPosition(const ExtendedVec3& position)
{
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
    {
        ReportError(kErrorInvalidParameter, "Controller::setPosition: the position must be finite", __FILE__, __LINE__);
        return false;
    }
    m_Position = position;
    m_Actor->setGlobalPose(Pose{Quat(), ToVec3(m_Position)}, true);
    return true;
}

// A size that is not a positive finite number would poison the scene's bounds: it is refused.
bool CapsuleController::setRadius(float radius)
{
    if (!(radius > 0) || !Finite(radius))
    {
        ReportError(kErrorInvalidParameter, "CapsuleController::setRadius: the radius must be positive and finite", __FILE__, __LINE__);
        return false;
    }
    m_Radius = radius;
    updateProxy();
    return true;
}

bool CapsuleController::setHeight(float height)
{
    if (!(height > 0) || !Finite(height))
    {
        ReportError(kErrorInvalidParameter, "CapsuleController::setHeight: the height must be positive and finite", __FILE__, __LINE__);
        return false;
    }
    m_Height = height;
    updateProxy();
    return true;
}

bool Controller::sweep(MoveState& state, const ExtendedVec3& from, const Vec3& direction, float distance, QueryHit& hit)
{
    if (!(distance > 0))
        return false;
    const Pose pose{m_UpRotation, ToVec3(from)};
    if (!m_Manager.getScene().sweepCapsule(m_Radius + m_ContactOffset, 0.5f * m_Height, pose, direction, distance, state.query,
                                           &state.filter, hit))
        return false;
    record(state, hit);
    return true;
}

// Each shape once per move, to the report callback.
void Controller::record(MoveState& state, const QueryHit& hit)
{
    if (hit.shape == nullptr || std::find(state.reported.begin(), state.reported.end(), hit.shape) != state.reported.end())
        return;
    state.reported.push_back(hit.shape);
    if (m_Report == nullptr)
        return;
    const ExtendedVec3 point{double(hit.position.x), double(hit.position.y), double(hit.position.z)};
    if (Controller* other = hit.actor != nullptr ? m_Manager.controllerOf(*hit.actor) : nullptr)
    {
        ControllersHit report;
        report.controller = this;
        report.worldPos = point;
        report.worldNormal = hit.normal;
        report.dir = state.direction;
        report.length = state.length;
        report.other = other;
        m_Report->onControllerHit(report);
        return;
    }
    ControllerShapeHit report;
    report.controller = this;
    report.worldPos = point;
    report.worldNormal = hit.normal;
    report.dir = state.direction;
    report.length = state.length;
    report.shape = hit.shape;
    report.actor = hit.actor;
    report.triangleIndex = hit.faceIndex;
    m_Report->onShapeHit(report);
}

// Pushes the capsule (grown by half the skin) out of whatever it overlaps.
void Controller::depenetrate(MoveState& state)
{
    const float radius = m_Radius + 0.5f * m_ContactOffset;
    for (int iteration = 0; iteration < kDepenetrationIterations; ++iteration)
    {
        m_Manager.getScene().capsulePenetrations(radius, 0.5f * m_Height, Pose{m_UpRotation, ToVec3(m_Position)}, state.query,
                                                 &state.filter, state.penetrations);
        const Penetration* deepest = nullptr;
        for (const Penetration& p : state.penetrations)
            if (deepest == nullptr || p.depth > deepest->depth)
                deepest = &p;
        if (deepest == nullptr || !Finite(deepest->depth))
            return;
        m_Position = Offset(m_Position, deepest->normal, deepest->depth + kBackoff);
    }
}

// The up, side and down passes from the current position.
uint32_t Controller::passes(MoveState& state, const Vec3& displacement, float stepUp, float minDistance, bool& landedSteep)
{
    uint32_t flags = 0;
    landedSteep = false;
    const float upward = Dot(displacement, m_Up);
    const Vec3 side = Sub(displacement, Scale(m_Up, upward));
    QueryHit hit;

    // Up by the upward motion and the step offset.
    const float rise = std::max(upward, 0.0f) + stepUp;
    float risen = rise;
    if (sweep(state, m_Position, m_Up, rise, hit))
    {
        risen = std::max(0.0f, hit.distance - kBackoff);
        flags |= kCollisionUp;
    }
    m_Position = Offset(m_Position, m_Up, risen);
    const float climbed = std::clamp(risen - std::max(upward, 0.0f), 0.0f, stepUp);

    // Sideways, sliding along what blocks; a slope too steep to walk slides like a wall.
    Vec3 rest = side;
    for (int iteration = 0; iteration < kSlideIterations; ++iteration)
    {
        const float length = Length(rest);
        if (!(length >= minDistance) || length == 0)
            break;
        const Vec3 direction = Scale(rest, 1.0f / length);
        if (!sweep(state, m_Position, direction, length, hit))
        {
            m_Position = Offset(m_Position, direction, length);
            break;
        }
        const float moved = std::max(0.0f, hit.distance - kBackoff);
        m_Position = Offset(m_Position, direction, moved);
        flags |= kCollisionSides;
        Vec3 normal = hit.normal;
        const float upness = Dot(normal, m_Up);
        if (m_SlopeLimit > 0 && upness < m_SlopeLimit)
            normal = Normalized(Sub(normal, Scale(m_Up, upness)));
        const Vec3 left = Scale(direction, length - moved);
        const float into = Dot(left, normal);
        rest = into < 0 ? Sub(left, Scale(normal, into)) : left;
        if (Length(normal) == 0)
            break;
    }

    // Down by the climbed step and the downward motion.
    const float drop = climbed + std::max(-upward, 0.0f);
    float dropped = drop;
    const Vec3 down = Scale(m_Up, -1.0f);
    if (sweep(state, m_Position, down, drop, hit))
    {
        dropped = std::max(0.0f, hit.distance - kBackoff);
        flags |= kCollisionDown;
        landedSteep = m_SlopeLimit > 0 && Dot(hit.normal, m_Up) < m_SlopeLimit;
    }
    m_Position = Offset(m_Position, down, dropped);
    return flags;
}

uint32_t Controller::move(const Vec3& displacement, float minDistance, float elapsedTime, const ControllerFilters& filters)
{
    m_LastElapsed = elapsedTime;
    if (!Finite(displacement.x) || !Finite(displacement.y) || !Finite(displacement.z))
        return 0;
    MoveState state(*this, filters);
    state.length = Length(displacement);
    state.direction = state.length > 0 ? Scale(displacement, 1.0f / state.length) : Vec3();
    depenetrate(state);

    const ExtendedVec3 start = m_Position;
    const float upward = Dot(displacement, m_Up);
    const float sideLength = Length(Sub(displacement, Scale(m_Up, upward)));
    const float stepUp = sideLength > 0 && sideLength >= minDistance ? m_StepOffset : 0.0f;
    bool landedSteep = false;
    uint32_t flags = passes(state, displacement, stepUp, minDistance, landedSteep);
    // Landing on a slope too steep to walk after rising above the motion's own rise: the climb is
    // undone and the move made again without stepping.
    const double gained = Along(m_Position, m_Up) - Along(start, m_Up);
    if (landedSteep && m_NonWalkableMode == kPreventClimbing && stepUp > 0 && gained > double(std::max(upward, 0.0f)) + 1e-4)
    {
        m_Position = start;
        flags = passes(state, displacement, 0.0f, minDistance, landedSteep);
    }
    m_Actor->setGlobalPose(Pose{Quat(), ToVec3(m_Position)}, true);
    return flags;
}

ControllerManager* CreateControllerManager(Scene& scene) { return new ControllerManager(scene); }

Controller* ControllerManager::createController(const CapsuleControllerDesc& desc)
{
    if (!desc.isValid())
    {
        ReportError(kErrorInvalidParameter, "ControllerManager::createController: the controller description is not valid", __FILE__,
                    __LINE__);
        return nullptr;
    }
    if (m_Scene.isSimulating())
    {
        ReportError(kErrorInvalidOperation, "ControllerManager::createController: the scene is simulating", __FILE__, __LINE__);
        return nullptr;
    }
    Controller* controller = new CapsuleController(*this, desc);
    m_Controllers.push_back(controller);
    return controller;
}

Controller* ControllerManager::controllerOf(const Actor& actor) const
{
    for (Controller* controller : m_Controllers)
        if (controller->m_Actor == &actor)
            return controller;
    return nullptr;
}

void ControllerManager::forget(Controller& controller)
{
    m_Controllers.erase(std::remove(m_Controllers.begin(), m_Controllers.end(), &controller), m_Controllers.end());
}

void ControllerManager::release()
{
    while (!m_Controllers.empty())
        m_Controllers.back()->release();
    delete this;
}
} // namespace PhysicsKit
