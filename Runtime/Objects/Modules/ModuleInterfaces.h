// The interfaces that optional modules publish in the module registry. Core code reaches a module
// only through these, and every caller tests the registry's answer for null (module absent).
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class Component;
class Object;
class WWW;
struct CollisionEvent;
class MonoBehaviour;
class Mesh;
class GameObject;
struct Ray;
struct RaycastHit;
struct BatchedSegment;
struct BatchedSegmentHit;
class Matrix4x4f;

// One state of a legacy Animation component as the network view sends it.
struct AnimationStateNetworkRecord
{
    uint8_t enabled;  // only bit 0 is read back
    float weight;
    float time;
};

// The legacy animation states of a component for the network view. Slot order: count, write,
// read. The count comes from the component itself; the others trust it not to exceed it.
class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() {}
    virtual int32_t GetStateCount(Component& animation) = 0;
    virtual void WriteStates(Component& animation, AnimationStateNetworkRecord* records, int32_t count) = 0;
    virtual void ReadStates(Component& animation, const AnimationStateNetworkRecord* records, int32_t count) = 0;
};

class IAnimationBinding;

struct JobSyncPoint;

// The animation module. Slot order: skeleton indices, binding registration, the animator's job
// fence, then the destructor.
class IAnimation
{
public:
    // 0: the skeleton node of each bone path hash under the animator; false when the animator
    // offers no skeleton for them.
    virtual bool GetSkeletonIndices(Component& animator, const uint32_t* boneHashes, size_t count, uint16_t* outIndices) = 0;
    // 1: curves of the class with this custom binding type are bound, read and written through
    // the binding from now on; the caller keeps the binding alive while the module exists.
    virtual void RegisterAnimationBinding(int32_t classID, int32_t bindingType, IAnimationBinding* binding) = 0;
    // 2: the fence the animator's skin-pose jobs chain on; null when it has none.
    virtual JobSyncPoint* GetAnimatorJobSyncPoint(Component& animator) = 0;
    virtual ~IAnimation() {}
};

class Renderer;
struct ColorRGBA;

class RuntimeScene;

// The realtime GI: what the lightmap settings and the renderers' material animation ask of it.
// Released only through its implementation: no destructor slot.
class IEnlighten
{
public:
    // 1: the renderer's emission changed (an animated "_EmissionColor" of a renderer with a
    // realtime lightmap; null counts as id 0); false when it has no realtime-GI system.
    virtual bool SetRendererEmission(Renderer* renderer, const ColorRGBA& emission) = 0;
    // 2: the renderer's system's materials are refreshed next frame; false without one.
    virtual bool QueueRendererSystemUpdate(InstanceID renderer) = 0;
    // 3: loads the GI data of a scene that has just loaded (its GI data folder).
    virtual void LoadSceneSystems(RuntimeScene& scene) = 0;
    // 4: the systems and probe sets become those the scene mapping lists, loading what is new
    // from the folder ("" loads nothing).
    virtual void SyncSceneSystems(const char* folder) = 0;
    // 5: every system's materials are refreshed next frame.
    virtual void QueueAllSystemsUpdate() = 0;

protected:
    ~IEnlighten() {}
};

struct ObjectGUIState;
template<class T> struct ListNode;
// Opaque here: the types the scripting bridge names.
struct ManagedClassRecord;
struct MethodRecord;
typedef ManagedClassRecord* ScriptingClassPtr;
typedef const MethodRecord* ScriptingMethodPtr;

// The immediate-mode GUI module: script behaviours with an OnGUI method join its list and have
// their OnGUI run through it. Slots 3 to 5 have no caller; they stay so that the slot order holds.
class IIMGUI
{
public:
    virtual ~IIMGUI() {}
    // 0: one OnGUI call of the behaviour with that instance id on the display; true when it used
    // the event.
    virtual bool CallOnGUI(int displayIndex, ObjectGUIState& state, int layoutType, int skinMode, ScriptingMethodPtr method,
                           int methodFlag, InstanceID instanceID) = 0;
    // 1: links the behaviour's GUI list node at the end of the GUI manager's list.
    virtual void AddGUIBehaviour(ListNode<MonoBehaviour>& node) = 0;
    // 2: the managed GUIStyle class, null while the script assembly has none.
    virtual ScriptingClassPtr GetGUIStyleClass() = 0;
    virtual void Unused3() {}
    virtual void Unused4() {}
    virtual int Unused5() { return 0; }
    // 6: the displays the class's OnGUI draws on (bit n: display n); 1 when it does not say.
    virtual int GetGUITargetDisplayMask(ScriptingClassPtr scriptClass) = 0;
};

struct ContactPair2D;
struct RaycastHit2D;
struct ParticleSegment2D;
struct ParticleHit2D;

// The 2D physics module: its fixed step and interpolation (the player loop's 2D hooks), the
// script's Collision2D for a buffered contact, and the queries other modules make.
class IPhysics2D
{
public:
    virtual ~IPhysics2D() {}
    virtual void FixedUpdate() = 0;
    virtual void InterpolatePoses() = 0;
    // The managed Collision2D for the side the record's perspective names; null without the class.
    virtual ScriptingObjectPtr ConvertContactToScript(const ContactPair2D& record) = 0;
    // A camera's 3D ray against the 2D colliders at their depths; the first hit goes to hit.
    virtual bool RaycastFromCamera(const Vector3f& origin, const Vector3f& direction, uint32_t layerMask, RaycastHit2D& hit, float distance) = 0;
    virtual GameObject* GetHitObject(const RaycastHit2D& hit) = 0;
    // Circle casts of particle segments; answers the number of hits written (at most limit).
    virtual int CastParticleSegments(const ParticleSegment2D* segments, int count, ParticleHit2D* hits, uint32_t layerMask, int limit) = 0;
};

// The 3D physics module for the modules that do not link it (meshes, audio, the script message
// dispatch). Kit meshes cross as opaque handles.
class IPhysics
{
public:
    enum CookedShapeKind : int32_t { kTriangleMeshShape = 0, kConvexShape = 1 };
    struct RigidbodyState
    {
        Vector3f position;
        Quaternionf rotation;
        Vector3f velocity;
        Vector3f angularVelocity;
    };

    virtual ~IPhysics() {}
    // The rigid body's position, rotation, velocity and angular velocity, set in that order.
    virtual void SetRigidbodyState(Component& rigidbody, const RigidbodyState& state) { (void)rigidbody, (void)state; }
    virtual void GetRigidbodyState(Component& rigidbody, RigidbodyState& state) { (void)rigidbody, (void)state; }
    // The linear velocity of a Rigidbody component (the audio source's velocity under one).
    virtual Vector3f GetRigidbodyVelocity(Component& rigidbody) { (void)rigidbody; return Vector3f(0, 0, 0); }
    virtual Vector3f GetGravity() { return Vector3f(0, 0, 0); }
    virtual void SetCapsuleHeight(Component& capsule, float height) { (void)capsule, (void)height; }
    // The script's Collision for the side of the event that its side byte names; null when the
    // script classes are missing.
    virtual ScriptingObjectPtr CreateCollision(const CollisionEvent& event) { (void)event; return nullptr; }
    virtual InstanceID GetColliderMaterial(Component& collider) { (void)collider; return 0; }
    virtual InstanceID GetMeshColliderMesh(Component& meshCollider) { (void)meshCollider; return 0; }
    // An opaque handle of the cooked shape, null on failure; flags are the transform's scale type.
    virtual void* CreateCookedShape(Mesh* mesh, CookedShapeKind kind, const Matrix4x4f& transform, uint32_t flags) = 0;
    // The mesh cooked untransformed for a platform; empty when it cannot be cooked.
    virtual void BakeCollisionMesh(Mesh* mesh, bool convex, int targetPlatform, std::vector<uint8_t>& bytes)
    {
        (void)mesh, (void)convex, (void)targetPlatform;
        bytes.clear();
    }
    virtual void ReleaseTriangleMeshShape(void* shape) = 0;
    virtual void ReleaseConvexShape(void* shape) = 0;
    // A shape from baked collision bytes (read, not kept); null for bytes the module cannot read.
    virtual void* CreateMeshFromBakedBytes(bool convex, const void* bytes, uint32_t size)
    {
        (void)convex, (void)bytes, (void)size;
        return nullptr;
    }
};

class Font;
class UTF16String;
class TextMeshGenerator;
struct ColorRGBA32;
struct Rectf;
struct Vector2f;

namespace TextRendering
{
// Laid-out text for the modules that do not link the text module (the GUI's styles, the player's
// clean-up). The cache keeps ownership of every generator; none outlives the frame.
class ITextRendering
{
public:
    virtual ~ITextRendering() {}
    // 0: the cached generator for exactly these settings (a null font is the built-in font).
    virtual TextMeshGenerator* GetTextMeshGenerator(const UTF16String& text, Font* font, int anchor, int alignment, bool richText,
                                                    bool pixelCorrection, ColorRGBA32 color, int fontSize, float wrapWidth, float tabSize,
                                                    float lineSpacing, float pixelsPerPoint, int fontStyle) = 0;
    // 1: the cursor before character index in the content rectangle.
    virtual Vector2f GetCursorPosition(TextMeshGenerator& generator, const Rectf& rect, int index) = 0;
    // 2: the character index nearest to the point.
    virtual int GetCursorStringIndex(TextMeshGenerator& generator, const Rectf& rect, const Vector2f& point) = 0;
    // 3: deletes every cached generator.
    virtual void FlushTextMeshGenerators() = 0;
    // 4: how many leading characters fit in the width; -1 when one has no advance.
    virtual int GetCharacterIndexAtWidth(Font& font, const UTF16String& text, int fontSize, int fontStyle, float width) = 0;
};
}
using TextRendering::ITextRendering;

// The 3D physics queries for modules that do not link physics. The hits are physics' own records.
class IRaycast
{
public:
    virtual ~IRaycast() {}
    // The nearest non-trigger hit of each segment against the static shapes (and the dynamic ones
    // with includeDynamic) that the layer mask and trigger mode let through, at most one result per
    // segment written to results (room for count); answers how many. Without anyDistance a hit must
    // lie beyond the segment's start.
    virtual int BatchIntersect(const BatchedSegment* segments, BatchedSegmentHit* results, uint32_t layerMask, bool includeDynamic, int count,
                               int triggerMode, bool anyDistance) = 0;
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
    // The download code: a new clip playing the download (streamed or whole, its compressed data
    // kept or decoded, of the given sound type or the URL's), null when refused; whether an
    // extension without its dot names a playable type.
    virtual Object* CreateAudioClipFromStream(WWW& download, bool isStream, bool keepCompressed, int soundType)
    {
        (void)download, (void)isStream, (void)keepCompressed, (void)soundType;
        return nullptr;
    }
    virtual bool IsSupportedAudioPath(const char* extension) { (void)extension; return false; }
    // The filter of a script component whose class reads audio, made now (null otherwise).
    virtual void* CreateAudioCustomFilter(MonoBehaviour& behaviour) { (void)behaviour; return nullptr; }
    // Settings changes: the audio manager applies its settings again.
    virtual void ApplyAudioManagerSettings(int mode) { (void)mode; }
    // Output drivers by their 16-byte GUIDs (null: the default driver).
    virtual bool SetOutputDriverByGUID(const uint8_t* guid) { (void)guid; return false; }
    virtual void StoreOutputDriverGUID(const uint8_t* guid) { (void)guid; }
    virtual int GetOutputDriverCount() { return 0; }
};

class IParticleSystem
{
public:
    virtual ~IParticleSystem() {}
    // Waits for the particle jobs and the geometry reading the particles.
    virtual void SyncParticleJobs() = 0;
};

// Slots that nothing publishes in this system; only their calling points exist.
class IPauseQuery;
class ITerrain;
class ICullingExtension;
class IPlayerLoopPreHook;

// The stereo device: whether it renders in stereo now, and the matrices of its eyes (0 left,
// 1 right) for a camera whose own view is `cameraView`. Nothing in this system publishes one; a
// camera's stereo render reaches it through GetVRDeviceInterface.
class IVRDevice
{
public:
    virtual ~IVRDevice() {}
    virtual bool GetActive() const = 0;
    virtual void GetEyeViewMatrix(int32_t eye, const Matrix4x4f& cameraView, Matrix4x4f& out) const = 0;
    virtual void GetEyeProjectionMatrix(int32_t eye, float nearClip, float farClip, Matrix4x4f& out) const = 0;
    // One view and projection whose frustum holds both eyes', to cull once for both; false when
    // the device has none.
    virtual bool GetCombinedCullingMatrices(const Matrix4x4f& cameraView, float nearClip, float farClip, Matrix4x4f& view,
                                            Matrix4x4f& projection) const = 0;
};
