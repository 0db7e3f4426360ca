// WorldData: one playable course in memory: descriptive attributes, sky and fog, ambient spawns,
// the object definitions, the step events, the craft's tuning and the stage patterns, with the
// runtime members the builder and the controller fill (never stored).
#pragma once
#include "Game/World/ColorData.h"
#include "Game/World/ColorPairEntry.h"
#include "Game/World/CraftSettings.h"
#include "Game/World/PatternSet.h"
#include "Game/World/Steps/StepTypes.h"
#include "Game/World/WorldObjectDef.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Transforms/Transform.h"

struct WorldData_Instance : ManagedObjectHeader
{
    float world_version;
    int32_t world_community_version;
    ManagedString* world_name;
    ManagedString* world_author;
    ManagedString* world_description;
    ManagedString* share_id;
    int32_t stage_length_override;
    ManagedBool skip_intro;
    ColorData_Instance* skyColor;
    float sunIntensity;
    float sunStartElevation;
    float sunElevationOffset;
    float fog_density_pct;
    float skyValue;
    float sun_rotation_up;
    ManagedList* extraList;  // List<ColorPairEntry>
    ManagedBool ignore_shadows;
    ManagedBool override_music;
    ManagedString* music_id;  // null
    AssetLink_Instance* skybox;
    AssetLink_Instance* secondaryAsset;
    ManagedBool showBaseObject;
    ManagedBool useAlternateBase;
    ManagedBool showSecondObject;
    ManagedBool ambientSpawns;
    ManagedBool ambientSpawnsAlways;
    float ambientSpawnChance;
    ManagedBool prepared;    // not stored
    ManagedList* objects;    // List<WorldObjectDef>
    StepTypes_Instance* steps;
    CraftSettings_Instance* craft;
    PatternSet_Instance* patterns;
    ManagedList* building;     // Stack of ids; not stored
    ManagedList* runtimeList;  // ArrayList; not stored
};

struct WorldData_Statics
{
    float CurrentVersion;  // 1.01
    // The builder's scratch, made on first use.
    VexelEngine::GameObject_Instance* templateParent;  // temporary parent of child placements
    VexelEngine::GameObject_Instance* bakeParent;      // temporary parent while scales are baked
    ManagedDictionary* mergeWithColliders;             // Material -> List<Renderer>
    ManagedDictionary* mergeWithoutColliders;          // Material -> List<Renderer>
};

// The builder's fixed texts and numbers.
constexpr const char* kTemplateNameSuffix = "_template";
constexpr const char* kTemplateTag = "CourseTemplate";     // every template and merged target
constexpr const char* kMergedAwayTag = "MergedPiece";      // pieces whose meshes went into a merge
constexpr const char* kEditorOnlyTag = "EditorPiece";      // pieces kept only while editing
constexpr const char* kBakeParentName = "ScaleBakeParent";
constexpr const char* kMergeGroupName = "MergedNoCollision";
constexpr const char* kNoMergeTypeName = "KeepUnmerged";   // a component of this type name forbids merging
constexpr const char* kPrimitiveFolderPrefix = "Primitives/";
// Merged meshes stay under this many vertices, so 16-bit indices address them.
constexpr int32_t kMergeVertexLimit = 65000;
constexpr float kTemplateParkX = -1000.0f;
constexpr float kTemplateParkStep = 1000.0f;

constexpr const char* kBuildCycleMessage = "WorldData: the definition contains itself through its children: ";
constexpr const char* kBuildNoPrimitiveMessage = "WorldData: the definition has no primitive id: ";
constexpr const char* kBuildMissingPrefabMessage = "WorldData: no prefab ";
constexpr const char* kBuildScaleMismatchMessage = "WorldData: the scale did not take: ";
constexpr const char* kBuildScaleRefusedMessage = "WorldData: a scale this small is not applied: ";
constexpr const char* kBuildMissingMaterialMessage = "WorldData: no material ";
constexpr const char* kBuildMissingChildMessage = "WorldData: no definition for the child ";
constexpr const char* kBuildSelfChildMessage = "WorldData: a definition cannot contain itself: ";
constexpr const char* kBuildUnbuiltChildMessage = "WorldData: the child has no template: ";
constexpr const char* kBuildNoInstanceMessage = "WorldData: nothing was built for ";
constexpr const char* kMergeNoFilterMessage = "WorldData: a merged renderer has no mesh filter in ";
constexpr const char* kMergeNoRendererMessage = "WorldData: a merged renderer is missing under ";
constexpr const char* kRebuildNoInstanceMessage = "WorldData: a child placement has no copy in ";
constexpr const char* kLoadPrimitiveMissingMessage = "WorldData: no primitive prefab at ";

extern ManagedClassRecord WorldData_Class;

WorldData_Instance* NewWorldData();
ManagedClassRecord* WorldObjectDefListClass();
// Whether a definition has exactly this id (the first match), with it and its position.
ManagedBool WorldData_FindObject(WorldData_Instance* self, ManagedString* id, WorldObjectDef_Instance** definition, int32_t* index,
                                 const MethodRecord* method);
int32_t WorldData_IndexOfObject(WorldData_Instance* self, ManagedString* id, const MethodRecord* method);
float WorldDataCurrentVersion();
WorldData_Statics* WorldDataStatics();
void ResetWorldDataStatics();

// The builder (WorldObjectBuilder.cpp). BuildObject turns one definition into its parked template
// (null on failure); editing keeps the editor pieces and all colliders and never merges.
VexelEngine::GameObject_Instance* WorldData_BuildObject(WorldData_Instance* self, WorldObjectDef_Instance* definition, int32_t index,
                                                        ManagedBool editing, VexelEngine::Object_Instance* materialOverride,
                                                        const MethodRecord* method);
// Bakes every non-unit world scale below the object into mesh copies; the scales end at one.
void WorldData_BakeScale(void*, VexelEngine::GameObject_Instance* gameObject, const MethodRecord* method);
// One mesh per material (two groups: pieces with colliders and without), under the vertex limit.
ManagedBool WorldData_CombineMeshes(void*, VexelEngine::GameObject_Instance* root, WorldObjectDef_Instance* definition, const MethodRecord* method);
void WorldData_CombineGroup(void*, VexelEngine::GameObject_Instance* root, ManagedDictionary* groups, ManagedBool addCollider,
                            WorldObjectDef_Instance* definition, const MethodRecord* method);
VexelEngine::Vector3 WorldData_TransformPointBetween(void*, VexelEngine::Transform_Instance* from, VexelEngine::Transform_Instance* to,
                                                     VexelEngine::Vector3 point, const MethodRecord* method);
void WorldData_RebuildChildren(WorldData_Instance* self, struct SpawnedObject_Instance* piece, WorldObjectDef_Instance* definition,
                               const MethodRecord* method);
void WorldData_DestroyAllObjects(WorldData_Instance* self, const MethodRecord* method);
void WorldData_LoadPrimitive(WorldData_Instance* self, ManagedString* folder, WorldObjectDef_Instance* definition, const MethodRecord* method);

// Where a pooled copy comes from when RebuildChildren needs one (definition index, position,
// rotation, whether its spawn event starts). The world controller installs it with each new world;
// before that none is made and the slot stays empty.
using WorldPoolSpawner = struct SpawnedObject_Instance* (*)(int32_t definitionIndex, VexelEngine::Vector3 position,
                                                            VexelEngine::Quaternion rotation, bool startEvent);
void SetWorldPoolSpawner(WorldPoolSpawner spawner);

void DefineWorldObjectBuilderMethods(ManagedClassBuilder& builder);

void DefineWorldDataClass(ManagedImage* image);
