// The "game" data's course: what the world builder and the world controller take from the scene.
// On level0 the step registry (root kStepRegistryObjectName with StepRegistry) lists the world-object
// prefabs and the world materials by name; the prefabs wait on the inactive root kWorldPrefabsObjectName:
// the obstacle cube (layer kWorldLayer, tag kObstacleTag, a box collider), the ramp (a slab tilted
// up along +x), the pillar, the gate (two posts and a lintel below an empty root) and the empty group.
// The built-in worlds' primitives "Cube" and "Cylinder" name the cube and the pillar. Beside them
// waits the world controller prefab (kWorldControllerPrefabName, with WorldController and its scene
// values) with its ambient block, its sound emitter and its alternate base, and the craft prefab
// ("Craft": PlayerCraft, its CharacterController and engine AudioSource, the model child
// kCraftModelChildName over its hull and wing renderers (both groups), its power gauge (also the roll
// renderer), its roll pivot (the roll receiver), two bank glows and the decal projectors of slots A
// and B (off; their materials are GameLoadoutContent's), the camera
// mount kCraftCameraMountName as its camera anchor, one speed step), the first of the session's craft
// prefabs, and the session's world controller prefab; the session's craft start point is the root
// kCraftStartObjectName, turned to +x; the session's world title is the root kWorldTitleObjectName (a
// TextMesh on its renderer, far behind the start); and the score popups' label
// (kScorePopupLabelName, a TextMesh on its renderer), and the hit sphere the step type draws
// (kHitSpherePrefabName: the unit icosphere, no collider). The level's main camera
// carries the CameraShake. The scenes named by the
// built-in worlds 1 to 4 and 6 to 10 (build indices 1 to 9) hold each world's templates, one per
// definition in definition order, named, tagged and parked as the builder leaves them, each with its
// SpawnedObject holding the definition's index, cost and analysis, listed in that order by the
// scene's PrebuiltWorld (on the root kPrebuiltWorldObjectName).
// The scripts and materials sit among the global managers' assets, so every scene finds them.
// With the probes (the "game" fixture) the resources also hold the course's test world
// (CourseWorld.h), the craft run's (CraftWorld.h) and the step world (StepWorld.h) beside the
// built-in worlds, and the course's probe "Driven.CourseProbe" (Tools/VexelPlayer/CourseProbe.h)
// waits on its own root of level0 for its run key, with the test world as a field value, and has
// the session play it; a second root kCraftProbeObjectName holds it for the craft run's test world
// (CraftWorld.h) with its own key and craftRun set, a third kStepProbeObjectName for the step world
// (StepWorld.h) with its own key, craftRun and stepWorld set. With laneWall (the "game-wall"
// fixture) main world 1's scene also holds the template of the lane's wall (LaneWall).
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Game/World/Steps/HitSphereStep.h"
#include "Game/World/WorldXmlNames.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Tools/ContentBuilder/CourseWorld.h"
#include "Tools/ContentBuilder/BuiltInWorldXml.h"
#include "Tools/ContentBuilder/CraftWorld.h"
#include "Tools/ContentBuilder/GamePickupContent.h"
#include "Tools/ContentBuilder/StepWorld.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"
#include "Tools/VexelPlayer/CourseProbe.h"

class ContentIdentifiers;
class GameObject;
namespace WorldShapes
{
struct Shape;
}
class Object;
class PreloadData;
class SerializedFileWriter;
namespace Vexel
{
class Material;
}

namespace GameCourse
{
    // Path ids among the global managers' assets.
    enum : int64_t
    {
        kCourseWorldPathID = 20,
        kSpawnedObjectScriptPathID = 21,
        kStepRegistryScriptPathID = 22,
        kSurfaceMaterialPathID = 23,
        kObstacleMaterialPathID = 24,
        kWorldControllerScriptPathID = 25,
        kPlayerCraftScriptPathID = 26,
        kPrebuiltWorldScriptPathID = 27,
        kCameraShakeScriptPathID = 28,
        kGoalTriggerScriptPathID = 29,
        kChanceObjectScriptPathID = 30,
        kSideRayScannerScriptPathID = 31,
        // The built-in worlds' palette materials (BuiltInWorldDesign.h), one id each from here.
        kFirstWorldMaterialPathID = 1200,
        // The craft's materials (kCraftMaterials' order), its shadow's material, plate mesh and script.
        kCraftFirstMaterialPathID = 150,
        kCraftShadowMaterialPathID = 155,
        kCraftShadowPlatePathID = 156,
        kPlanarShadowScriptPathID = 157,
        // The ground's and the lane strip's materials.
        kGroundMaterialPathID = 158,
        kLaneMaterialPathID = 159,
        kCourseProbeScriptPathID = 54,
        kCraftWorldPathID = 55,
        kStepWorldPathID = 56,
    };
    constexpr const char* kStepRegistryObjectName = "StepRegistry";
    constexpr const char* kWorldPrefabsObjectName = "WorldPrefabs";
    constexpr const char* kWorldControllerPrefabName = "WorldController";
    constexpr const char* kPrebuiltWorldObjectName = "PrebuiltWorld";
    constexpr const char* kCraftStartObjectName = "CraftStart";
    constexpr const char* kObstacleTag = "Obstacle";
    // The score popups' label prefab (a TextMesh on its renderer) and the text it holds.
    constexpr const char* kScorePopupLabelName = "ScorePopupLabel";
    constexpr const char* kWorldTitleObjectName = "WorldTitle";
    constexpr float kWorldTitleOffset = -5000.0f;  // along x, behind the start
    constexpr const char* kScorePopupLabelText = "0";
    // The course's tags take user tag values from here on (the sky's and the screen's come first);
    // the obstacle's is the first.
    constexpr int32_t kFirstCourseTagValue = 20010;
    constexpr int32_t kObstacleTagValue = kFirstCourseTagValue;
    constexpr int32_t kTemplateTagValue = kFirstCourseTagValue + 1;  // the builder's and the controller's template tag
    constexpr const char* kObstacleMaterialName = CourseWorld::kDefinitions[CourseWorld::kObstacle].material;
    // The pieces' colours under the lit built-in shader ("Lit/Color": the sun's Lambert term plus
    // the ambient, fogged by depth): the obstacles a warm orange that stands out against the ground
    // and the sky, the other surfaces a light stone grey.
    const ColorRGBA kObstacleColor(1.0f, 0.42f, 0.12f, 1.0f);
    const ColorRGBA kSurfaceColor(0.62f, 0.62f, 0.66f, 1.0f);

    // The prefabs' shapes: the obstacle is a cube of this edge, the pillar a square column.
    constexpr float kObstacleEdge = 10.0f;
    constexpr float kPillarSize[3] = {3.0f, 24.0f, 3.0f};
    constexpr float kRampSize[3] = {12.0f, 1.0f, 12.0f};
    constexpr float kRampTiltDegrees = 15.0f;
    constexpr float kGatePostSize[3] = {2.0f, 16.0f, 2.0f};
    constexpr float kGateHalfWidth = 6.0f;

    // The world controller prefab's scene values: rows come up this far ahead of the craft (the two
    // blocks the controller keeps assigned ahead of the one under it, so that at 600 units a second
    // every piece is in view 3.2 s before the craft reaches it, and over 2 s at a boost's speed), the
    // gap before a stage and the stage last these many seconds at full speed; the ambient prefab is
    // a large block, the sound prefab an audio source, the alternate base a flat ground slab. The
    // gap before a later stage spans at least three blocks at its speed (600 units a second and 5%
    // more each stage, 960 a block): the craft's blocks reach two ahead, so a shorter gap gives the
    // stage's first block its pattern in the frame the stage's pools start filling, before they are
    // ready. The first stage's length keeps the second stage's first patterned block (block 15 at
    // 600 units a second) where it was with a gap of two.
    constexpr float kSpawnAhead = 1920.0f;
    constexpr float kIntroSeconds = 4.0f;
    constexpr float kStageSeconds = 14.0f;
    constexpr float kAmbientSize[3] = {40.0f, 40.0f, 40.0f};
    constexpr float kAlternateBaseSize[3] = {3000.0f, 1.0f, 3000.0f};

    // The craft prefab's scene values: quick to its speed, its points a hundredth of a unit flown,
    // the camera mount behind and above it.
    constexpr float kCraftForwardAcceleration = 400.0f;
    constexpr float kCraftSpeedCap = 2000.0f;
    constexpr float kCraftDistanceScoreFactor = 0.01f;
    constexpr float kCraftCameraMount[3] = {0.0f, 3.0f, -8.0f};

    // The craft's model: boxes of the unit cube in the model's space (x across, y up, z forward;
    // the set-up scales the model by 2), each in one of the craft's own materials, whose colours
    // stand out from every world's ground, pieces and sky: a pearl hull and nose, magenta wings, a
    // cyan canopy, the power gauge on the hull's back (the craft colours it, white while it has
    // power) and the engine's glow across the stern, unlit.
    enum CraftMaterial : int32_t { kCraftHullMaterial, kCraftWingMaterial, kCraftCanopyMaterial, kCraftGaugeMaterial, kCraftGlowMaterial,
                                   kCraftMaterialCount };
    struct CraftMaterialLook
    {
        const char* name;
        ColorRGBA colour;
        bool lit;
    };
    inline const CraftMaterialLook kCraftMaterials[kCraftMaterialCount] = {
        {"Craft Hull", ColorRGBA(0.92f, 0.93f, 0.96f, 1.0f), true},   {"Craft Wings", ColorRGBA(0.95f, 0.18f, 0.55f, 1.0f), true},
        {"Craft Canopy", ColorRGBA(0.15f, 0.7f, 0.95f, 1.0f), true},  {"Craft Gauge", ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f), true},
        {"Craft Engine Glow", ColorRGBA(0.55f, 1.0f, 1.0f, 1.0f), false}};
    static_assert(int64_t(kCraftFirstMaterialPathID) + int64_t(kCraftMaterialCount) == int64_t(kCraftShadowMaterialPathID));
    struct CraftPart
    {
        const char* name;
        float size[3];
        float centre[3];
        CraftMaterial material;
    };
    // The hull and the nose come first: the craft's run start gives both the hull's own copy of
    // its material (its renderer group B's first two entries); the gauge is the power gauge.
    enum : size_t { kCraftHullPart = 0, kCraftNosePart = 1, kCraftGaugePart = 5 };
    inline const CraftPart kCraftParts[] = {
        {"CraftHull", {0.4f, 0.25f, 1.6f}, {0.0f, 0.0f, 0.0f}, kCraftHullMaterial},
        {"CraftNose", {0.28f, 0.18f, 0.4f}, {0.0f, -0.02f, 1.0f}, kCraftHullMaterial},
        {"CraftWings", {1.6f, 0.07f, 0.6f}, {0.0f, -0.03f, -0.2f}, kCraftWingMaterial},
        {"CraftCanopy", {0.24f, 0.14f, 0.5f}, {0.0f, 0.19f, 0.3f}, kCraftCanopyMaterial},
        {"CraftEngineGlow", {0.3f, 0.17f, 0.04f}, {0.0f, 0.0f, -0.82f}, kCraftGlowMaterial},
        {"PowerGauge", {0.2f, 0.03f, 0.35f}, {0.0f, 0.14f, -0.4f}, kCraftGaugeMaterial},
    };
    // The model's scale after the craft's set-up (twice the world's player scale of 1).
    constexpr float kCraftModelScale = 2.0f;
    // The decal projectors of slots A and B: above the left and the right wing, looking down on
    // it, orthographic over a square of twice this half-size (model units).
    constexpr float kCraftDecalHalfSize = 0.25f;
    constexpr float kCraftDecalX = 0.5f;
    constexpr float kCraftDecalHeight = 0.3f;
    constexpr float kCraftDecalFar = 0.6f;

    // The craft's planar shadow (PlanarShadow on the craft, every frame): a flat plate of the
    // model's outline seen from above, in the craft's own space (the model's scale applied), whose
    // rectangles do not overlap, so the flattened copy darkens the ground once; its renderer draws
    // nothing itself. The copy draws in kCraftShadowColour, blended by its alpha.
    struct ShadowRectangle
    {
        float x0, z0, x1, z1;
    };
    inline const ShadowRectangle kCraftShadowPlate[] = {
        {-1.6f, -1.0f, 1.6f, 0.2f},  // the wings
        {-0.4f, 0.2f, 0.4f, 1.6f},   // the hull ahead of them
        {-0.28f, 1.6f, 0.28f, 2.4f}, // the nose
        {-0.4f, -1.6f, 0.4f, -1.0f}, // the hull behind them
    };
    inline const ColorRGBA kCraftShadowColour(0.0f, 0.0f, 0.0f, 0.45f);
    constexpr const char* kCraftShadowShapeName = "CraftShadowShape";

    // The session's three ground-level objects on level0. The ground (the session's base object):
    // a root at y = 0 over a lit slab of the cube whose top is that plane, as wide as the camera sees (its far
    // plane is 1000 units), which the craft keeps under the camera; fogged to the sky's colour
    // toward its edge, it meets the skybox's horizon. The lane strip (the second object): a long
    // band of a deeper colour under the course's lane from the start on, a hair above the ground;
    // the origin shift moves it with the course. The ground plane: a bare transform at y = 0 that
    // the craft keeps under the camera too, the plane of its planar shadow.
    constexpr const char* kGroundObjectName = "Ground";
    constexpr const char* kGroundSlabObjectName = "GroundSlab";
    constexpr const char* kLaneStripObjectName = "LaneStrip";
    constexpr const char* kGroundPlaneObjectName = "GroundPlane";
    constexpr float kGroundSize[3] = {2400.0f, 1.0f, 2400.0f};
    constexpr float kLaneStripSize[3] = {60000.0f, 0.1f, 90.0f};
    constexpr float kLaneStripStart = -1000.0f;
    constexpr float kLaneStripLift = 0.02f;
    const ColorRGBA kGroundColour(0.42f, 0.55f, 0.33f, 1.0f);
    const ColorRGBA kLaneColour(0.5f, 0.44f, 0.36f, 1.0f);
    // Where the craft's hover spring rests in the test world: its float height (the world files'
    // 2.6) plus half the controller's height of 2. Lower, the flight's floor lifts it at once and
    // it climbs away.
    constexpr float kCraftStartHeight = 3.6f;

    // The chance-gated crates show on a draw at or below this, no nearer than the gap to the last one shown.
    constexpr float kChanceCrateChance = 0.6f;
    constexpr float kChanceCrateGap = 300.0f;

    // The test worlds' registry names (the primitive ids of their definitions) and the prefabs
    // they name; every other shape of WorldShapes.h is listed under its own name after them.
    struct PrefabName
    {
        const char* name;
        const char* prefab;  // the object below kWorldPrefabsObjectName
    };
    // The beacon shape (WorldShapes.h) carries a particle system rising from it.
    constexpr const char* kBeaconPrefabName = "Beacon";
    constexpr const char* kBeaconSparksName = "Beacon Sparks";
    constexpr uint32_t kBeaconSparksSeed = 4242u;
    constexpr float kBeaconSparksRate = 20.0f;
    constexpr float kBeaconSparksLifetime = 1.5f;
    constexpr PrefabName kPrefabNames[] = {{"Obstacle", "Obstacle"}, {"Ramp", "Ramp"},         {"Pillar", "Pillar"}, {"Gate", "Gate"},
                                           {WorldXml::kEmptyGroupPrimitive, "group"},       {"Cube", "Obstacle"},     {"Cylinder", "Pillar"},
                                           {kHitSpherePrefabName, kHitSpherePrefabName},     {kBeaconPrefabName, kBeaconPrefabName}};

    // A script component's field values, written with the level that holds it.
    struct ComponentFields
    {
        InstanceID component;
        std::vector<ScriptFieldValue> values;
    };

    // The build index of the scene of built-in world entry (1 to 4 and 6 to 10), or -1 for the
    // others (the shared step world and the entries past 10 have no scene).
    int32_t BuiltInWorldSceneIndex(int32_t entry);
}

class GameCourseContent
{
public:
    // probes: the test worlds and their probes too; laneWall: main world 1 as LaneWall makes it.
    GameCourseContent(ContentIdentifiers& identifiers, bool probes, LaneWall::Mode laneWall)
        : m_Identifiers(identifiers), m_Probes(probes), m_LaneWall(laneWall), m_Pickups(identifiers)
    {
    }
    ~GameCourseContent();
    GameCourseContent(const GameCourseContent&) = delete;
    GameCourseContent& operator=(const GameCourseContent&) = delete;

    // The world controller prefab's component (0 before the first level is made).
    InstanceID ControllerPrefab() const { return m_ControllerPrefab; }
    // The scripts, the pieces' and pickups' materials over the world shader (the lit built-in
    // "Lit/Color"), the craft's own materials and shadow and (with the probes) the test worlds, at
    // their ids.
    bool MakeAssets(const std::string& assetsFile, InstanceID worldShader);
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    // Registers the obstacle tag and the builder's tags when the manager is the tag manager.
    void FillTags(Object& manager) const;
    // Lists the test worlds (with the probes) under their resource paths.
    void FillResources(Object& resourceManager) const;
    // The scene paths of the built-in worlds' scenes, in build order after level0.
    static std::vector<std::string> ScenePaths();
    // The prefabs and scripts of the course on level0 (with the probes, the probes too), and the
    // camera shake on its main camera.
    bool AddToFirstLevel(GameObject& camera, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
    // The registry's, the controller's, the craft's and the probe's field values; the registry lists
    // the step sound clip (when not 0) under the step world's sound name and the main worlds' music
    // under their music names.
    void SetFields(SerializedFileWriter& writer, InstanceID stepSoundClip, const std::vector<InstanceID>& worldThemes) const;
    // The session's field values of the course: its craft prefabs and the craft's start point.
    std::vector<struct ScriptFieldValue> SessionFields() const;
    // The craft prefab's decal projector of slot 0 (A) or 1 (B), after AddToFirstLevel.
    InstanceID DecalProjector(int slot) const { return m_DecalProjectors[slot]; }
    // The craft prefab below the prefabs' holder (its ids kept for its field values).
    bool MakeCraftPrefab(GameObject& holder, std::vector<GameObject*>& levelObjects, InstanceID cubeMesh);
    // The scenes of the built-in worlds ("level1" to "level9") in the folder.
    bool WriteWorldScenes(const std::string& folder) const;

private:
    struct Registered
    {
        std::string name;
        InstanceID prefab;
    };
    using ShapeFields = GameCourse::ComponentFields;
    // A shape's objects as a prefab below the parent (a template of a world's scene with a body
    // and no parent), in the material.
    GameObject* MakeShape(const WorldShapes::Shape& shape, const std::string& name, GameObject* parent, std::vector<GameObject*>& objects, bool withBody,
                          const Vexel::Material& material) const;
    // The shape's behaviour on its root (a template's pooled piece too); the piece component, or
    // the root itself for a plain prefab, which the builder gives its piece.
    Object* AddShapeBehaviour(const WorldShapes::Shape& shape, GameObject& root, bool asTemplate, std::vector<ShapeFields>& fields) const;
    // The templates of a designed world's scene, in definition order, with their fields.
    bool DesignedTemplates(int32_t entry, std::vector<GameObject*>& objects, std::vector<InstanceID>& templates, std::vector<ShapeFields>& fields) const;
    const Vexel::Material* WorldMaterial(const std::string& name) const;
    // The craft's materials, its shadow's material, plate and script, at their ids in the assets file.
    bool MakeCraftAssets(const std::string& assetsFile);
    // The probes' objects on level0.
    bool AddProbes(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);

    ContentIdentifiers& m_Identifiers;
    bool m_Probes;
    LaneWall::Mode m_LaneWall;
    Object* m_SpawnedObjectScript = nullptr;
    Object* m_RegistryScript = nullptr;
    Object* m_ControllerScript = nullptr;
    Object* m_ProbeScript = nullptr;
    Object* m_CraftScript = nullptr;
    Object* m_PrebuiltScript = nullptr;
    Object* m_ShakeScript = nullptr;
    Object* m_GoalScript = nullptr;
    Object* m_ChanceScript = nullptr;
    Object* m_ScannerScript = nullptr;
    std::vector<Vexel::Material*> m_WorldMaterials;  // AllMaterials() order
    std::vector<ShapeFields> m_ShapeFields;          // the level0 prefabs' script fields
    Object* m_CourseWorld = nullptr;
    Object* m_CraftWorld = nullptr;
    Object* m_StepWorld = nullptr;
    Vexel::Material* m_Surface = nullptr;
    Vexel::Material* m_Obstacle = nullptr;
    std::vector<Vexel::Material*> m_CraftMaterials;  // kCraftMaterials' order
    Vexel::Material* m_CraftShadowMaterial = nullptr;
    Object* m_CraftShadowPlate = nullptr;
    Object* m_PlanarShadowScript = nullptr;
    Vexel::Material* m_GroundMaterial = nullptr;
    Vexel::Material* m_LaneMaterial = nullptr;
    InstanceID m_GroundObject = 0;
    InstanceID m_LaneStripObject = 0;
    InstanceID m_GroundPlaneObject = 0;
    InstanceID m_CraftPlanarShadow = 0;
    InstanceID m_CraftShadowShape = 0;
    InstanceID m_RegistryComponent = 0;
    InstanceID m_ControllerComponent = 0;
    InstanceID m_ControllerPrefab = 0;
    InstanceID m_ProbeComponent = 0;
    InstanceID m_CraftProbeComponent = 0;
    InstanceID m_StepProbeComponent = 0;
    InstanceID m_CraftPrefab = 0;
    InstanceID m_CraftComponent = 0;
    InstanceID m_AmbientPrefab = 0;
    InstanceID m_SoundPrefab = 0;
    InstanceID m_AlternateBase = 0;
    InstanceID m_CraftStart = 0;
    InstanceID m_Camera = 0;
    InstanceID m_WorldTitle = 0;
    InstanceID m_CraftModel = 0;
    InstanceID m_CraftMount = 0;
    InstanceID m_CraftEngine = 0;
    InstanceID m_CraftGauge = 0;
    InstanceID m_CraftRollPivot = 0;
    InstanceID m_DecalProjectors[2] = {};
    std::vector<InstanceID> m_CraftRenderers;
    std::vector<InstanceID> m_CraftBankGlows;
    std::vector<Registered> m_Prefabs;
    GamePickupContent m_Pickups;  // the pickup prefabs, the spawner and the controller's definitions
};
