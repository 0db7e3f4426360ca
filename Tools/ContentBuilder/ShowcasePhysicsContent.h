// The showcase's physics and sound corner: objects the main camera never draws, at kCorner behind it
// (the cameras look along +z). A craft with a CharacterController that Driven.CraftDriver moves
// kCraftStep along +x every frame, through a pickup trigger whose Driven.PickupLogger logs its
// OnTriggerEnter; a crate with a Rigidbody dropped on a floor under a MeshCollider, whose
// Driven.CrateLogger logs its OnCollisionEnter and the frame it sleeps; Driven.FloorRay's ray down onto
// the floor at its start; and Driven.ColliderFitter, which adds colliders to two cubes at its start
// and logs what they fitted. For the sound: an AudioListener on the main camera, a looping 2D
// "Music" source on the Vorbis clip, and a looping 3D "Buzzer" source of linear rolloff on the PCM
// clip, which Driven.BuzzerMover moves along the listener's forward axis by frame count and whose
// Driven.HalfFilter scales its samples by kFilterGain. The layout is plain data the player tests
// compute their expectations from.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Tools/ContentBuilder/AudioContent.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class ContentIdentifiers;
class GameObject;
class Mesh;
class Object;
class PreloadData;
class SerializedFileWriter;
namespace Vexel
{
class Material;
}

namespace ShowcasePhysics
{
    inline const Vector3f kCorner(0.0f, 0.0f, -60.0f);
    // The clips and the floor mesh in the shared assets, past the showcase's own.
    constexpr int64_t kFirstAssetPathID = 400;

    // The floor: a kFloorCells x kFloorCells grid kFloorSize wide in the xz plane, top at kCorner.y.
    constexpr const char* kFloorName = "Showcase Floor";
    constexpr float kFloorSize = 24.0f;
    constexpr int kFloorCells = 4;

    // The craft: its controller keeps the size it fits without a renderer (radius 0.5, height 2),
    // floating kCraftStart above the floor so that it touches nothing but the trigger.
    constexpr const char* kCraftName = "Showcase Craft";
    inline const Vector3f kCraftStart(-6.0f, 1.5f, 0.0f);  // from kCorner
    constexpr float kCraftRadius = 0.5f;
    constexpr float kCraftStep = 0.25f;  // along +x each frame
    // The pickup: a trigger box of kPickupSize on the craft's path. Its near face lies between two
    // frames' capsule fronts, with the controller's skin width to spare.
    constexpr const char* kPickupName = "Showcase Pickup";
    inline const Vector3f kPickupCentre(-2.9f, 1.5f, 0.0f);  // from kCorner
    constexpr float kPickupSize = 1.0f;
    // The moves after which the capsule first overlaps the trigger: its front passes the near face.
    inline int PickupMoves()
    {
        int moves = 0;
        while (kCraftStart.x + float(moves) * kCraftStep + kCraftRadius <= kPickupCentre.x - kPickupSize * 0.5f)
            ++moves;
        return moves;
    }

    // The crate: a unit cube (its box collider fitted to its renderer) with a Rigidbody, dropped.
    constexpr const char* kCrateName = "Showcase Crate";
    inline const Vector3f kCrateStart(5.0f, 3.0f, 4.0f);  // from kCorner
    constexpr float kCrateSize = 1.0f;
    // The ray: straight down from kRayStart onto the floor.
    constexpr const char* kRayName = "Showcase Ray";
    inline const Vector3f kRayStart(0.0f, 5.0f, -6.0f);  // from kCorner

    // The fitted objects: the built-in cube scaled kFitScale, a slab mesh spanning kSlabLow to
    // kSlabHigh, and an object without renderer; the fitter logs "Driven.ColliderFitter: <what> ..."
    // lines.
    constexpr const char* kFitCubeName = "Showcase Fit Cube";
    constexpr const char* kFitSlabName = "Showcase Fit Slab";
    constexpr const char* kFitSlab2DName = "Showcase Fit Slab 2D";
    constexpr const char* kBareName = "Showcase Bare";
    inline const Vector3f kFitScale(2.0f, 1.0f, 3.0f);
    constexpr const char* kSlabMeshName = "Showcase Slab";
    inline const Vector3f kSlabLow(0.0f, 0.0f, 0.0f), kSlabHigh(2.0f, 1.0f, 0.5f);

    // The sound: the music at kMusicVolume, the buzzer at kBuzzerVolume with linear rolloff between
    // kBuzzerMinDistance and kBuzzerMaxDistance, no Doppler shift, at BuzzerDistanceAt(frame count)
    // ahead of the listener.
    constexpr const char* kMusicName = "Showcase Music";
    constexpr const char* kBuzzerName = "Showcase Buzzer";
    constexpr float kMusicVolume = 0.6f;
    constexpr float kBuzzerVolume = 0.8f;
    constexpr float kBuzzerMinDistance = 1.0f;
    constexpr float kBuzzerMaxDistance = 20.0f;
    constexpr float kFilterGain = 0.5f;
    inline float BuzzerDistanceAt(int32_t frameCount) { return 2.0f + 0.125f * float(frameCount % 96); }
    // The music also holds a disabled Driven.HalfFilter, which must pass it dry. When the player's
    // environment names a rate in kRestartRateVariable, Driven.RateChanger sets the audio settings'
    // sample rate to it at frame count kRestartFrame (the kit restarts) and plays both sources again.
    constexpr const char* kRateChangerName = "Showcase Rate Changer";
    constexpr const char* kRestartRateVariable = "VEXEL_SHOWCASE_RESTART_RATE";
    constexpr int32_t kRestartFrame = 61;

    enum Script { kCraftDriverScript, kPickupLoggerScript, kCrateLoggerScript, kFloorRayScript, kColliderFitterScript,
                  kBuzzerMoverScript, kHalfFilterScript, kRateChangerScript, kScriptCount };
    inline const char* const kScriptClasses[kScriptCount] = {"CraftDriver", "PickupLogger", "CrateLogger", "FloorRay", "ColliderFitter",
                                                             "BuzzerMover", "HalfFilter", "RateChanger"};
}

// Builds the corner: its scripts, its floor mesh and its objects. The showcase's content calls it.
class ShowcasePhysicsContent
{
public:
    ShowcasePhysicsContent() = default;
    ~ShowcasePhysicsContent();
    ShowcasePhysicsContent(const ShowcasePhysicsContent&) = delete;
    ShowcasePhysicsContent& operator=(const ShowcasePhysicsContent&) = delete;

    // The script assets (vexel-player's "DrivenScripts.dll"); false when one cannot be made.
    bool MakeScripts();
    // Adds them to the global managers' assets from firstPathID on, listed in the preload data.
    void AddScripts(SerializedFileWriter& writer, PreloadData& preload, int64_t firstPathID) const;
    size_t GetScriptCount() const { return m_Scripts.size(); }
    // Writes the sound banks' resource file into the folder (AudioContent.h: the PCM "Beep" and the
    // Vorbis "Hum") and adds their clips and the floor mesh to the shared assets from
    // kFirstAssetPathID on; the cubes show the built-in cube with the material. False when one
    // cannot be made.
    bool AddAssets(SerializedFileWriter& writer, const std::string& folder, ContentIdentifiers& identifiers, Vexel::Material& material);
    // The listener on the camera and the corner's objects as roots of the first level.
    bool AddToFirstLevel(GameObject& camera, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);

private:
    GameObject& NewRoot(const char* name, const Vector3f& position, const char* const* components);

    std::vector<Object*> m_Scripts;  // by ShowcasePhysics::Script
    Mesh* m_Floor = nullptr;
    Mesh* m_Slab = nullptr;
    InstanceID m_CubeMesh = 0;
    Vexel::Material* m_Material = nullptr;
    AudioContent m_Audio;
    std::vector<GameObject*>* m_LevelObjects = nullptr;
    std::vector<GameObject*>* m_Roots = nullptr;
};
