// The showcase's particles corner: particle systems at kCorner, beside the main camera's view (the
// cameras look along +z). "Sparks", looping with a fixed seed, carries vexel-player's
// Driven.ParticleProbe; below it a child system "Sparks Child" and a child "Holder" without one
// over "Hidden Sparks", which the script class's walks never reach; beside it "Burst", one cycle of
// one burst. None of these draws (they keep no renderer). "Dots" holds three drawn one-particle systems, red, green and blue, still for their
// whole life; below them "Movers" holds three drawn one-particle systems each moved by one module
// (velocity over lifetime, force over lifetime, a limit on its speed), and "Cone" emits a stream
// through a cone shape; Driven.CornerView on the main camera shows them from kViewpoint once
// kCornerViewKey is pressed. The layout and settings are plain data the player tests compute their expectations
// from; "Sparks" falls under the physics world's gravity.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/Vector3.h"
#include "Tools/ContentBuilder/ShowcaseFadeContent.h"

class ContentIdentifiers;
class GameObject;
class Object;
class PreloadData;
class SerializedFileWriter;

namespace ShowcaseParticles
{
    inline const Vector3f kCorner(40.0f, 0.0f, 0.0f);

    // One stored system: its name, where it stands (from its parent) and its settings.
    struct SystemDescription
    {
        const char* name;
        Vector3f position;
        float lengthInSec;
        bool looping;
        uint32_t randomSeed;
        float startLifetime;
        // Particles a second of the emission module.
        float rate;
        // Multiple of the physics world's gravity.
        float gravityModifier;
    };
    inline const SystemDescription kSparks = {"Sparks", Vector3f(0.0f, 0.0f, 0.0f), 5.0f, true, 1234u, 5.0f, 10.0f, 1.0f};
    inline const SystemDescription kSparksChild = {"Sparks Child", Vector3f(0.0f, 1.0f, 0.0f), 3.0f, true, 99u, 1.5f, 4.0f, 0.0f};
    inline const SystemDescription kHiddenSparks = {"Hidden Sparks", Vector3f(0.0f, 0.5f, 0.0f), 2.0f, false, 7u, 1.0f, 2.0f, 0.0f};
    constexpr const char* kHolderName = "Holder";
    inline const Vector3f kHolderPosition(2.0f, 0.0f, 0.0f);
    // "Burst" (a root beside "Sparks", undrawn): one cycle of 1 s whose only emission is one burst
    // of kBurstCount at its start, each particle living 1 s.
    inline const SystemDescription kBurst = {"Burst", Vector3f(-2.0f, 0.0f, 0.0f), 1.0f, false, 4321u, 1.0f, 0.0f, 0.0f};
    constexpr uint16_t kBurstCount = 30;

    // What Driven.ParticleProbe does at its start, in order; after each step it prints one data line
    // "Driven.ParticleProbe: <step>: <system>: playing <0|1> paused <0|1> time <t> length <l>
    // looping <0|1> seed <s> lifetime <l>" for every system the script class's walk from "Sparks"
    // reaches. After the last, a restarting Simulate by kProbeSimulateTime, it also prints the
    // receiver's particles in world space: "Driven.ParticleProbe: <step>: <system>: particles <n>
    // bounds <min x y z> <max x y z> spread <min x y z> <max x y z>", the bounds the system reports
    // and the box of its particles' positions (without particles the spread is all zero).
    enum ProbeStep { kProbePlay, kProbePlayAlone, kProbeSetTime, kProbeSimulate, kProbeSimulateRestart, kProbeStepCount };
    inline const char* const kProbeSteps[kProbeStepCount] = {"Play()", "Play(false)", "time = 7", "Simulate(0, true, false)",
                                                             "Simulate(2, true, true)"};
    constexpr float kProbeTime = 7.0f;
    constexpr float kProbeSimulateTime = 2.0f;
    constexpr const char* kProbeScriptClass = "ParticleProbe";
    // At its awakening it prints "Driven.ParticleProbe load: delta <dt> playing <k>", the delta
    // time and the playing systems of the update the loaded scene's systems get at once. Then, every frame before the particles' update (so all it reads is as the last frame left
    // it), the probe prints "Driven.ParticleProbe frame <n>: time <t> delta <dt> playing <k>", the
    // frame's game time and delta time and the particle systems playing, which this frame's update
    // takes; every kProbeEveryFrames-th frame "Driven.ParticleProbe frame <n>: <system>: particles
    // <c> time <t> playing <0|1>" for "Sparks" (which plays on from its paused 2 s) and "Burst", and
    // that line for "Burst" also whenever its particle count or playing state changed.
    constexpr int32_t kProbeEveryFrames = 30;

    // "Dots": each child one system, not looping, one burst of one particle at its start, speed 0,
    // size kDotSize, living kDotLifetime seconds, shape off; a View billboard of the builder's
    // "Particle Material" in its colour.
    struct DotDescription
    {
        const char* name;
        Vector3f position;  // from the corner
        uint8_t color[4];
    };
    constexpr const char* kDotsName = "Dots";
    inline const DotDescription kDots[3] = {{"Red Dot", Vector3f(-2.0f, 4.5f, 0.0f), {255, 0, 0, 255}},
                                            {"Green Dot", Vector3f(0.0f, 4.5f, 0.0f), {0, 255, 0, 255}},
                                            {"Blue Dot", Vector3f(2.0f, 4.5f, 0.0f), {0, 0, 255, 255}}};
    constexpr float kDotSize = 1.0f;
    constexpr float kDotLifetime = 100.0f;
    constexpr float kDotLength = 1.0f;

    // "Movers" (at the corner): three drawn one-particle systems like the dots (one burst at the start, size
    // kDotSize, kDotLifetime, shape off, world simulation) moved by one module each: velocity over
    // lifetime (0.4, 0, 0); force over lifetime (0, -0.4, 0); fired at kMoverSpeed along +x (the
    // emitter turned 90° about y) under a limit of kMoverLimit with dampen 1. The others start at
    // speed 0.
    enum MoverKind { kMovedByVelocity, kMovedByForce, kMovedByLimit };
    struct MoverDescription
    {
        const char* name;
        Vector3f position;  // from the corner
        uint8_t color[4];
        MoverKind kind;
    };
    constexpr const char* kMoversName = "Movers";
    inline const MoverDescription kMovers[3] = {{"Drifter", Vector3f(-2.5f, 2.5f, 0.0f), {255, 150, 0, 255}, kMovedByVelocity},
                                                {"Faller", Vector3f(-0.5f, 2.5f, 0.0f), {0, 200, 255, 255}, kMovedByForce},
                                                {"Limited", Vector3f(1.5f, 2.5f, 0.0f), {255, 0, 200, 255}, kMovedByLimit}};
    inline const Vector3f kMoverVelocity(0.4f, 0.0f, 0.0f);
    inline const Vector3f kMoverForce(0.0f, -0.4f, 0.0f);
    constexpr float kMoverSpeed = 2.0f;
    constexpr float kMoverLimit = 1.0f;

    // "Cone" (below "Movers"): a looping cone emitter at kConePosition (from the corner) turned to point along +y,
    // of half angle kConeAngle and radius kConeRadius, kConeRate particles a second at kConeSpeed
    // living kConeLifetime, of size kConeSize in kConeColor, upright.
    constexpr const char* kConeName = "Cone";
    inline const Vector3f kConePosition(0.0f, -1.0f, 0.0f);
    constexpr float kConeAngle = 25.0f;
    constexpr float kConeRadius = 0.5f;
    constexpr float kConeSpeed = 1.2f;
    constexpr float kConeLifetime = 2.0f;
    constexpr float kConeSize = 0.2f;
    constexpr float kConeRate = 20.0f;
    constexpr uint8_t kConeColor[4] = {255, 230, 40, 255};

    // Driven.CornerView: on the main camera; once the key (F1) goes down it puts the camera at
    // kViewpoint, looking along +z.
    constexpr int32_t kCornerViewKey = 282;
    constexpr const char* kCornerViewScriptClass = "CornerView";
    inline const Vector3f kViewpoint = kCorner + Vector3f(0.0f, 0.0f, -10.0f);
    // The particle material's place among the shared assets.
    constexpr int64_t kParticleMaterialPathID = 700;
}

// Builds the corner: its script and its objects. The showcase's content calls it.
class ShowcaseParticlesContent
{
public:
    ~ShowcaseParticlesContent();
    // Makes the probe's and the corner view's script assets (vexel-player's "DrivenScripts.dll").
    bool MakeScript(std::vector<Object*>& assets);
    // Lists the scripts in the preload data and writes them at pathID and cornerViewPathID of the
    // global managers' assets.
    void AddScript(SerializedFileWriter& writer, PreloadData& preload, int64_t pathID, int64_t cornerViewPathID);
    // Lists the "Fade" row's poser script in the preload data and writes it at pathID.
    void AddFadeScript(SerializedFileWriter& writer, PreloadData& preload, int64_t pathID);
    // Writes the particle material among the shared assets (kParticleMaterialPathID).
    bool AddAssets(SerializedFileWriter& writer, ContentIdentifiers& identifiers);
    // The corner's systems as roots of the first level and the corner view on the main camera;
    // false when a component could not be added.
    bool AddToFirstLevel(GameObject& cameraObject, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);

private:
    Object* m_Script = nullptr;
    Object* m_CornerViewScript = nullptr;
    Object* m_Material = nullptr;
    ShowcaseFadeContent m_Fade;
};
