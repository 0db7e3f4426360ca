// The interfaces that optional modules publish in the module registry. Core code reaches a module
// only through these, and every caller tests the registry's answer for null (module absent).
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/Vector3.h"

class Component;
class MonoBehaviour;
class Mesh;
class GameObject;
struct Ray;
struct RaycastHit;
class Matrix4x4f;

class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() {}
};

class IAnimation
{
public:
    virtual ~IAnimation() {}
};

class IEnlighten
{
public:
    virtual ~IEnlighten() {}
};

class IIMGUI
{
public:
    virtual ~IIMGUI() {}
};

class IPhysics2D
{
public:
    virtual ~IPhysics2D() {}
};

class IPhysics
{
public:
    enum CookedShapeKind : int32_t { kTriangleMeshShape = 0, kConvexShape = 1 };
    virtual ~IPhysics() {}
    // An opaque handle of the cooked shape, null on failure.
    virtual void* CreateCookedShape(Mesh* mesh, CookedShapeKind kind, const Matrix4x4f& transform, uint32_t flags) = 0;
    virtual void ReleaseTriangleMeshShape(void* shape) = 0;
    virtual void ReleaseConvexShape(void* shape) = 0;
    // The linear velocity of a Rigidbody component (the audio source's velocity under one); zero
    // until the physics module answers it.
    virtual Vector3f GetRigidbodyVelocity(Component& rigidbody) { (void)rigidbody; return Vector3f(0, 0, 0); }
};

class ITextRendering
{
public:
    virtual ~ITextRendering() {}
    // Frees the text module's font data at shutdown.
    virtual void Release() = 0;
};

// The 3D physics queries for modules that do not link physics. The hits are physics' own records.
class IRaycast
{
public:
    virtual ~IRaycast() {}
    virtual bool Raycast(const Ray& ray, uint32_t layerMask, int triggerMode, RaycastHit& hit, float maxDistance) = 0;
    // Appends the hits to the caller's array.
    virtual void RaycastAll(const Ray& ray, uint32_t layerMask, int triggerMode, float maxDistance, std::vector<RaycastHit>& hits) = 0;
    // The game object of the hit collider's rigid body, else of the collider; null without a collider.
    virtual GameObject* GetHitGameObject(const RaycastHit& hit) = 0;
};

class IAudio
{
public:
    virtual ~IAudio() {}
    // The listener pause (scripts) and the application pause (the player's pause and focus path).
    virtual void SetPause(bool paused) { (void)paused; }
    virtual void SetApplicationPause(bool paused) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void BroadcastQuit() = 0;
    virtual void BroadcastEndOfFrame() = 0;
    // A single-mode scene load is unloading everything.
    virtual void BroadcastSceneLoad() {}
    // Script components whose class reads audio: the filter's effect is made on first use,
    // bypassed while the component is disabled and released when the component goes.
    virtual void* GetFilterDSP(MonoBehaviour& behaviour) { (void)behaviour; return nullptr; }
    virtual void* GetDSPOfFilter(MonoBehaviour& behaviour) { (void)behaviour; return nullptr; }
    virtual int SetDSPBypass(void* dsp, bool bypass) { (void)dsp; (void)bypass; return 0; }
    virtual void DestroyAudioCustomFilter(MonoBehaviour& behaviour) { (void)behaviour; }
};

class IParticleSystem
{
public:
    virtual ~IParticleSystem() {}
};

// Slots that nothing publishes in this system; only their calling points exist.
class IPauseQuery;
class ITerrain;
class ICullingExtension;
class IPlayerLoopPreHook;
class IVRDevice;
