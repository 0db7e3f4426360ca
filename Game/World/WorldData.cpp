#include "Game/World/WorldData.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"

ManagedClassRecord WorldData_Class;

namespace
{
    ManagedClassRecord* s_ObjectList;
    ManagedClassRecord* s_ExtraList;

    void WorldData_ctor(WorldData_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->world_version = WorldDataCurrentVersion();
        self->world_community_version = 1;
        self->world_name = Game::Text(WorldXml::kDefaultWorldName);
        self->world_author = Game::Text(WorldXml::kDefaultWorldAuthor);
        self->world_description = String_get_Empty(nullptr, nullptr);
        self->share_id = String_get_Empty(nullptr, nullptr);
        self->skyColor = NewColorData(127, 127, 127, 255);
        self->sunIntensity = 0.25f;
        self->sunStartElevation = 60.0f;
        self->sunElevationOffset = 0.2f;
        self->skyValue = 0.2f;
        self->extraList = static_cast<ManagedList*>(CreateInstanceOfClass(s_ExtraList));
        self->skybox = NewAssetLink();
        self->secondaryAsset = NewAssetLink();
        self->showBaseObject = 1;
        self->showSecondObject = 1;
        self->ambientSpawns = 1;
        self->ambientSpawnChance = 1.0f;
        self->objects = static_cast<ManagedList*>(CreateInstanceOfClass(s_ObjectList));
        self->steps = StepTypes_Create(nullptr, nullptr);
        self->craft = NewCraftSettings();
        self->patterns = NewPatternSet();
        self->building = static_cast<ManagedList*>(NewManagedObject(&::Stack_Class));
        Stack_ctor(self->building, nullptr);
        self->runtimeList = static_cast<ManagedList*>(NewManagedObject(&::ArrayList_Class));
        ArrayList_ctor(self->runtimeList, nullptr);
    }

    void WorldData_cctor(void*, const MethodRecord*) { WidgetKit::StaticsOf<WorldData_Statics>(WorldData_Class)->CurrentVersion = WorldXml::kCurrentWorldVersion; }

    ManagedClassRecord* const s_FindParameters[] = {&::String_Class, &WorldObjectDef_Class, &::Int32_Class};
    ManagedClassRecord* const s_String[] = {&::String_Class};
    MethodRecord s_Cctor = MakeMethod<&WorldData_cctor>(".cctor", kMethodStatic);
    MethodRecord s_Methods[] = {
        MakeMethod<&WorldData_ctor>(".ctor"),
        WithParameterClasses(MakeMethod<&WorldData_FindObject>("FindObject", 0, &::Boolean_Class), s_FindParameters),
        WithParameterClasses(MakeMethod<&WorldData_IndexOfObject>("IndexOfObject", 0, &::Int32_Class), s_String),
    };
}

float WorldDataCurrentVersion()
{
    StaticConstructorGuard(&WorldData_Class);
    return WidgetKit::StaticsOf<WorldData_Statics>(WorldData_Class)->CurrentVersion;
}

WorldData_Instance* NewWorldData()
{
    auto* world = static_cast<WorldData_Instance*>(NewManagedObject(&WorldData_Class));
    WorldData_ctor(world, nullptr);
    return world;
}

ManagedClassRecord* WorldObjectDefListClass() { return s_ObjectList; }

ManagedBool WorldData_FindObject(WorldData_Instance* self, ManagedString* id, WorldObjectDef_Instance** definition, int32_t* index, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(definition);
    NullCheck(index);
    *definition = nullptr;
    *index = -1;
    const int32_t count = self->objects != nullptr ? List_get_Count(self->objects) : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        auto* candidate = static_cast<WorldObjectDef_Instance*>(List_get_Item<ManagedObjectHeader*>(self->objects, i));
        if (candidate != nullptr && String_op_Equality(nullptr, candidate->id, id, nullptr) != 0)
        {
            *definition = candidate;
            *index = i;
            return 1;
        }
    }
    return 0;
}

int32_t WorldData_IndexOfObject(WorldData_Instance* self, ManagedString* id, const MethodRecord*)
{
    WorldObjectDef_Instance* definition = nullptr;
    int32_t index = -1;
    WorldData_FindObject(self, id, &definition, &index, nullptr);
    return index;
}

void DefineWorldDataClass(ManagedImage* image)
{
    using T = WorldData_Instance;
    using namespace WorldXml;
    s_ObjectList = WidgetKit::ListClassOf(&WorldObjectDef_Class);
    s_ExtraList = WidgetKit::ListClassOf(&ColorPairEntry_Class);
    ManagedClassRecord* real = &::Single_Class;
    ManagedClassRecord* flag = &::Boolean_Class;
    ManagedClassRecord* text = &::String_Class;
    ManagedClassBuilder builder(image, WorldData_Class, "", kWorldData, &::Object_Class, sizeof(T));
    builder.Field(kWorldVersion, offsetof(T, world_version), kTypeR4, real)
        .Field(kWorldCommunityVersion, offsetof(T, world_community_version), kTypeI4, &::Int32_Class)
        .Field(kWorldName, offsetof(T, world_name), kTypeString, text)
        .Field(kWorldAuthor, offsetof(T, world_author), kTypeString, text)
        .Field(kWorldDescription, offsetof(T, world_description), kTypeString, text)
        .Field(kShareId, offsetof(T, share_id), kTypeString, text)
        .Field(kStageLengthOverride, offsetof(T, stage_length_override), kTypeI4, &::Int32_Class)
        .Field(kSkipIntro, offsetof(T, skip_intro), kTypeBoolean, flag)
        .Field(kSkyColor, offsetof(T, skyColor), kTypeClass, &ColorData_Class)
        .Field(kSunIntensity, offsetof(T, sunIntensity), kTypeR4, real)
        .Field(kSunStartElevation, offsetof(T, sunStartElevation), kTypeR4, real)
        .Field(kSunElevationOffset, offsetof(T, sunElevationOffset), kTypeR4, real)
        .Field(kFogDensityPct, offsetof(T, fog_density_pct), kTypeR4, real)
        .Field(kSkyValue, offsetof(T, skyValue), kTypeR4, real)
        .Field(kSunRotationUp, offsetof(T, sun_rotation_up), kTypeR4, real)
        .Field(kExtraList, offsetof(T, extraList), kTypeGenericInst, s_ExtraList)
        .Field(kIgnoreShadows, offsetof(T, ignore_shadows), kTypeBoolean, flag)
        .Field(kOverrideMusic, offsetof(T, override_music), kTypeBoolean, flag)
        .Field(kMusicId, offsetof(T, music_id), kTypeString, text)
        .Field(kSkybox, offsetof(T, skybox), kTypeClass, &AssetLink_Class)
        .Field(kSecondaryAsset, offsetof(T, secondaryAsset), kTypeClass, &AssetLink_Class)
        .Field(kShowBaseObject, offsetof(T, showBaseObject), kTypeBoolean, flag)
        .Field(kUseAlternateBase, offsetof(T, useAlternateBase), kTypeBoolean, flag)
        .Field(kShowSecondObject, offsetof(T, showSecondObject), kTypeBoolean, flag)
        .Field(kAmbientSpawns, offsetof(T, ambientSpawns), kTypeBoolean, flag)
        .Field(kAmbientSpawnsAlways, offsetof(T, ambientSpawnsAlways), kTypeBoolean, flag)
        .Field(kAmbientSpawnChance, offsetof(T, ambientSpawnChance), kTypeR4, real)
        .Field("prepared", offsetof(T, prepared), kTypeBoolean, flag)
        .Field(kObjects, offsetof(T, objects), kTypeGenericInst, s_ObjectList)
        .Field(kSteps, offsetof(T, steps), kTypeClass, &StepTypes_Class)
        .Field(kCraft, offsetof(T, craft), kTypeClass, &CraftSettings_Class)
        .Field(kPatterns, offsetof(T, patterns), kTypeClass, &PatternSet_Class)
        .Field("building", offsetof(T, building), kTypeClass, &::Stack_Class)
        .Field("runtimeList", offsetof(T, runtimeList), kTypeClass, &::ArrayList_Class)
        .StaticField("CurrentVersion", offsetof(WorldData_Statics, CurrentVersion), kTypeR4, real)
        .StaticField("templateParent", offsetof(WorldData_Statics, templateParent), kTypeClass, &VexelEngine::GameObject_Class)
        .StaticField("bakeParent", offsetof(WorldData_Statics, bakeParent), kTypeClass, &VexelEngine::GameObject_Class)
        .StaticField("mergeWithColliders", offsetof(WorldData_Statics, mergeWithColliders), kTypeObject, &::Object_Class)
        .StaticField("mergeWithoutColliders", offsetof(WorldData_Statics, mergeWithoutColliders), kTypeObject, &::Object_Class)
        .StaticSize(sizeof(WorldData_Statics))
        .StaticConstructor(s_Cctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    DefineWorldObjectBuilderMethods(builder);
    XmlRecord(WorldData_Class)
        .Attribute(kWorldVersion)
        .Attribute(kWorldCommunityVersion)
        .Attribute(kWorldName)
        .Attribute(kWorldAuthor)
        .Attribute(kWorldDescription)
        .Attribute(kShareId)
        .Attribute(kStageLengthOverride)
        .Attribute(kSkipIntro)
        .Element(kSkyColor)
        .Element(kSunIntensity)
        .Element(kSunStartElevation)
        .Element(kSunElevationOffset)
        .Attribute(kFogDensityPct)
        .Element(kSkyValue)
        .Attribute(kSunRotationUp)
        .Element(kExtraList)
        .Attribute(kIgnoreShadows)
        .Attribute(kOverrideMusic)
        .Attribute(kMusicId)
        .Element(kSkybox)
        .Element(kSecondaryAsset)
        .Element(kShowBaseObject)
        .Element(kUseAlternateBase)
        .Element(kShowSecondObject)
        .Element(kAmbientSpawns)
        .Element(kAmbientSpawnsAlways)
        .Element(kAmbientSpawnChance)
        .Element(kObjects)
        .Element(kSteps)
        .Element(kCraft)
        .Element(kPatterns);
}
