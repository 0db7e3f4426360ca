// The kit's character controllers: an upright capsule moved by explicit displacements through a
// scene. Each move sweeps the capsule (grown by the contact offset) up, sideways with sliding and
// down, climbing steps up to the step offset and refusing slopes steeper than the slope limit,
// reports every shape it touched once and answers collision flags. Each controller keeps a
// kinematic actor with one capsule shape in the scene, so the simulation sees it.
#pragma once
#include <cstdint>
#include <vector>
#include "Platform/PhysicsKit/PhysicsKit.h"

namespace PhysicsKit
{
// Controller positions are kept in double precision.
struct ExtendedVec3
{
    double x = 0, y = 0, z = 0;
};

enum ControllerShapeType : int32_t
{
    kControllerBox = 0,
    kControllerCapsule = 1
};

// Bits of the value move answers.
enum ControllerCollisionFlag : uint32_t
{
    kCollisionSides = 1,
    kCollisionUp = 2,
    kCollisionDown = 4
};

enum ControllerNonWalkableMode : int32_t
{
    kPreventClimbing = 0,
    kPreventClimbingAndForceSliding = 1
};

enum CapsuleClimbingMode : int32_t
{
    kClimbingEasy = 0,
    kClimbingConstrained = 1
};

// Which shapes a move considers.
enum ControllerQueryFlag : uint32_t
{
    kQueryStatic = 1,
    kQueryDynamic = 2,
    kQueryPrefilter = 4,
    kQueryPostfilter = 8
};

class Controller;

struct ControllerHit
{
    Controller* controller = nullptr; // the moving controller
    ExtendedVec3 worldPos;            // contact point
    Vec3 worldNormal;
    Vec3 dir;                         // unit direction of the move's displacement
    float length = 0;                 // length of the move's displacement
};

struct ControllerShapeHit : ControllerHit
{
    Shape* shape = nullptr;
    Actor* actor = nullptr;
    uint32_t triangleIndex = 0xFFFFFFFFu;
};

struct ControllersHit : ControllerHit
{
    Controller* other = nullptr;
};

// Told of each shape or controller a move touched, inside move.
class UserControllerHitReport
{
public:
    virtual ~UserControllerHitReport() {}
    virtual void onShapeHit(const ControllerShapeHit& hit) = 0;
    virtual void onControllerHit(const ControllersHit& hit) = 0;
};

// Whether two controllers collide; asked when one move meets the other's capsule.
class ControllerFilterCallback
{
public:
    virtual ~ControllerFilterCallback() {}
    virtual bool filter(const Controller& a, const Controller& b) = 0;
};

struct ControllerFilters
{
    const FilterData* filterData = nullptr; // handed to the query callback
    QueryFilterCallback* filterCallback = nullptr;
    uint32_t filterFlags = kQueryStatic | kQueryDynamic | kQueryPrefilter;
    ControllerFilterCallback* cctFilterCallback = nullptr;
};

struct CapsuleControllerDesc
{
    ControllerShapeType type = kControllerCapsule;
    ExtendedVec3 position;            // the capsule's centre
    Vec3 upDirection{0, 1, 0};
    float slopeLimit = 0.707f;        // cosine of the steepest walkable slope; 0 walks everything
    float invisibleWallHeight = 0;
    float maxJumpHeight = 0;
    float contactOffset = 0.1f;       // the skin kept between the capsule and what it touches
    float stepOffset = 0.5f;
    float density = 10;
    float scaleCoeff = 0.8f;          // the kinematic proxy's size relative to the capsule
    float volumeGrowth = 1.5f;
    UserControllerHitReport* reportCallback = nullptr;
    void* behaviorCallback = nullptr;
    ControllerNonWalkableMode nonWalkableMode = kPreventClimbing;
    // Stored with the description; this kit keeps no touched shapes between moves, so it selects nothing.
    bool keepTouchedShapes = false;
    const Material* material = nullptr;
    void* userData = nullptr;
    float radius = 0;
    float height = 0;                 // the cylinder between the two caps
    CapsuleClimbingMode climbingMode = kClimbingEasy;

    // The description's rules; createController refuses a description that breaks one.
    bool isValid() const;
};

class ControllerManager;

class Controller
{
public:
    ControllerShapeType getType() const { return kControllerCapsule; }
    // Moves by the displacement and answers the collision flags; slides stop once the rest of the
    // motion is below minDistance. elapsedTime is the time since the previous move.
    uint32_t move(const Vec3& displacement, float minDistance, float elapsedTime, const ControllerFilters& filters);
    const ExtendedVec3& getPosition() const { return m_Position; }
    // Places the capsule's centre without sweeping.
    bool setPosition(const ExtendedVec3& position);
    // Forgets what the controller learned of its surroundings; this kit learns nothing between moves.
    void invalidateCache() {}
    Actor* getActor() const { return m_Actor; }
    void* getUserData() const { return m_UserData; }
    void setUserData(void* userData) { m_UserData = userData; }
    float getContactOffset() const { return m_ContactOffset; }
    float getStepOffset() const { return m_StepOffset; }
    float getSlopeLimit() const { return m_SlopeLimit; }
    float getScaleCoeff() const { return m_ScaleCoeff; }
    // The elapsed time the last move was given.
    float getLastElapsedTime() const { return m_LastElapsed; }
    Scene* getScene() const;
    // Removes the controller and its actor from the scene.
    void release();

protected:
    friend class ControllerManager;
    Controller(ControllerManager& manager, const CapsuleControllerDesc& desc);
    virtual ~Controller();
    void updateProxy();

    ControllerManager& m_Manager;
    ExtendedVec3 m_Position;
    Vec3 m_Up;
    Quat m_UpRotation; // turns the kit capsule's X axis onto the up direction
    float m_SlopeLimit;
    float m_ContactOffset;
    float m_StepOffset;
    float m_ScaleCoeff;
    float m_Radius;
    float m_Height;
    ControllerNonWalkableMode m_NonWalkableMode;
    UserControllerHitReport* m_Report;
    void* m_UserData;
    Actor* m_Actor = nullptr;
    Shape* m_Shape = nullptr;
    float m_LastElapsed = 0;

private:
    struct MoveState;
    bool sweep(MoveState& state, const ExtendedVec3& from, const Vec3& direction, float distance, QueryHit& hit);
    void record(MoveState& state, const QueryHit& hit);
    void depenetrate(MoveState& state);
    uint32_t passes(MoveState& state, const Vec3& displacement, float stepUp, float minDistance, bool& landedSteep);
};

class CapsuleController : public Controller
{
public:
    float getRadius() const { return m_Radius; }
    bool setRadius(float radius);
    float getHeight() const { return m_Height; }
    bool setHeight(float height);

private:
    friend class ControllerManager;
    CapsuleController(ControllerManager& manager, const CapsuleControllerDesc& desc) : Controller(manager, desc) {}
};

// Owns the controllers of one scene.
class ControllerManager
{
public:
    // Null, with an invalid-parameter report, for a description that breaks its rules.
    Controller* createController(const CapsuleControllerDesc& desc);
    uint32_t getNbControllers() const { return uint32_t(m_Controllers.size()); }
    Controller* getController(uint32_t index) const { return m_Controllers[index]; }
    // The controller whose kinematic actor this is, or null.
    Controller* controllerOf(const Actor& actor) const;
    Scene& getScene() const { return m_Scene; }
    // Releases every controller, then the manager.
    void release();

private:
    friend class Controller;
    friend ControllerManager* CreateControllerManager(Scene& scene);
    explicit ControllerManager(Scene& scene) : m_Scene(scene) {}
    ~ControllerManager() = default;
    void forget(Controller& controller);

    Scene& m_Scene;
    std::vector<Controller*> m_Controllers;
};

ControllerManager* CreateControllerManager(Scene& scene);
} // namespace PhysicsKit
