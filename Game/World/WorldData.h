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
};

extern ManagedClassRecord WorldData_Class;

WorldData_Instance* NewWorldData();
ManagedClassRecord* WorldObjectDefListClass();
// Whether a definition has exactly this id (the first match), with it and its position.
ManagedBool WorldData_FindObject(WorldData_Instance* self, ManagedString* id, WorldObjectDef_Instance** definition, int32_t* index,
                                 const MethodRecord* method);
int32_t WorldData_IndexOfObject(WorldData_Instance* self, ManagedString* id, const MethodRecord* method);
float WorldDataCurrentVersion();

void DefineWorldDataClass(ManagedImage* image);
