// The names of the world file's XML form: element, attribute and enumeration-member texts and the
// fixed default texts of new records. The game's records declare their XML form from these and
// the content builder writes the built-in worlds from the same, so both stay one format.
#pragma once

namespace WorldXml
{
    // Document and record element names (a list item element is named after its record type).
    constexpr const char* kWorldDocument = "WorldDocument";
    constexpr const char* kWorldData = "WorldData";
    constexpr const char* kWorldObjectDef = "WorldObjectDef";
    constexpr const char* kChildPlacement = "ChildPlacement";
    constexpr const char* kPatternData = "PatternData";
    constexpr const char* kPatternCell = "PatternCell";
    constexpr const char* kColorPairEntry = "ColorPairEntry";
    constexpr const char* kPatternSet = "PatternSet";
    constexpr const char* kCraftSettings = "CraftSettings";
    constexpr const char* kColorData = "ColorData";
    constexpr const char* kVector3Data = "Vector3Data";
    constexpr const char* kAssetLink = "AssetLink";

    // WorldDocument
    constexpr const char* kWorld = "world";
    // WorldData attributes, in member order.
    constexpr const char* kWorldVersion = "world_version";
    constexpr const char* kWorldCommunityVersion = "world_community_version";
    constexpr const char* kWorldName = "world_name";
    constexpr const char* kWorldAuthor = "world_author";
    constexpr const char* kWorldDescription = "world_description";
    constexpr const char* kShareId = "share_id";
    constexpr const char* kStageLengthOverride = "stage_length_override";
    constexpr const char* kSkipIntro = "skip_intro";
    constexpr const char* kFogDensityPct = "fog_density_pct";
    constexpr const char* kSunRotationUp = "sun_rotation_up";
    constexpr const char* kIgnoreShadows = "ignore_shadows";
    constexpr const char* kOverrideMusic = "override_music";
    constexpr const char* kMusicId = "music_id";
    // WorldData elements, in member order.
    constexpr const char* kSkyColor = "skyColor";
    constexpr const char* kSunIntensity = "sunIntensity";
    constexpr const char* kSunStartElevation = "sunStartElevation";
    constexpr const char* kSunElevationOffset = "sunElevationOffset";
    constexpr const char* kSkyValue = "skyValue";
    constexpr const char* kExtraList = "extraList";
    constexpr const char* kSkybox = "skybox";
    constexpr const char* kSecondaryAsset = "secondaryAsset";
    constexpr const char* kShowBaseObject = "showBaseObject";
    constexpr const char* kUseAlternateBase = "useAlternateBase";
    constexpr const char* kShowSecondObject = "showSecondObject";
    constexpr const char* kAmbientSpawns = "ambientSpawns";
    constexpr const char* kAmbientSpawnsAlways = "ambientSpawnsAlways";
    constexpr const char* kAmbientSpawnChance = "ambientSpawnChance";
    constexpr const char* kObjects = "objects";
    constexpr const char* kSteps = "steps";
    constexpr const char* kCraft = "craft";
    constexpr const char* kPatterns = "patterns";

    // WorldObjectDef and ChildPlacement
    constexpr const char* kId = "id";
    constexpr const char* kPrimitiveId = "primitive_id";
    constexpr const char* kMaterial = "material";
    constexpr const char* kMaterialOverridesChildren = "material_overrides_children";
    constexpr const char* kEventName = "EventName";
    constexpr const char* kName = "name";
    constexpr const char* kNoCollision = "no_collision";
    constexpr const char* kChildren = "children";
    constexpr const char* kPosition = "position";
    constexpr const char* kRotation = "rotation";
    constexpr const char* kScale = "scale";
    constexpr const char* kEventDelay = "event_delay";

    // Vector3Data, ColorData, ColorPairEntry
    constexpr const char* kX = "x";
    constexpr const char* kY = "y";
    constexpr const char* kZ = "z";
    constexpr const char* kR = "r";
    constexpr const char* kG = "g";
    constexpr const char* kB = "b";
    constexpr const char* kA = "a";
    constexpr const char* kAmount = "amount";
    constexpr const char* kFirstColor = "firstColor";
    constexpr const char* kSecondColor = "secondColor";

    // CraftSettings
    constexpr const char* kMaxSpeed = "max_speed";
    constexpr const char* kAcceleration = "acceleration";
    constexpr const char* kStrafeAcceleration = "strafe_acceleration";
    constexpr const char* kStrafeMaxSpeed = "strafe_max_speed";
    constexpr const char* kStrafeFriction = "strafe_friction";
    constexpr const char* kPlayerScale = "player_scale";
    constexpr const char* kFloatHeight = "float_height";
    constexpr const char* kSpeedIncreasePerRegion = "speed_increase_per_region";
    constexpr const char* kCameraOffset = "cameraOffset";
    constexpr const char* kCameraAngles = "cameraAngles";

    // PatternSet, PatternData, PatternCell
    constexpr const char* kItems = "items";
    constexpr const char* kCells = "cells";
    constexpr const char* kMinStage = "mMinStage";
    constexpr const char* kMaxStage = "mMaxStage";
    constexpr const char* kNextPattern = "NextPattern";
    constexpr const char* kStageFrequency = "StageFrequency";
    constexpr const char* kLoc = "loc";
    constexpr const char* kClass = "class";

    // Steps: the collection, the base record, events, conditions and targets.
    constexpr const char* kStepTypes = "StepTypes";
    constexpr const char* kRoot = "root";
    constexpr const char* kStep = "Step";
    constexpr const char* kStepEvent = "StepEvent";
    constexpr const char* kRandomStepEvent = "RandomStepEvent";
    constexpr const char* kStepConditionSet = "StepConditionSet";
    constexpr const char* kStepCondition = "StepCondition";
    constexpr const char* kStepTarget = "StepTarget";
    constexpr const char* kEventId = "eventID";
    constexpr const char* kConditions = "conditions";
    constexpr const char* kMode = "mode";
    constexpr const char* kKey = "key";
    constexpr const char* kOp = "op";
    constexpr const char* kValue = "value";
    constexpr const char* kRepeatCondition = "repeat_condition";
    constexpr const char* kRepeat = "repeat";
    constexpr const char* kRepeatValue = "repeat_value";
    constexpr const char* kType = "type";
    constexpr const char* kOptionalObjectName = "optionalObjectName";
    // The schema-instance attribute that names a step element's record type.
    constexpr const char* kXsiType = "xsi:type";

    // Enumeration member names as written.
    constexpr const char* kRepeatConditionNames[] = {"Always", "Count", "Time", "ArrivalTime", "Distance"};
    constexpr const char* kConditionModeNames[] = {"All", "Any"};
    constexpr const char* kCompareOpNames[] = {"Less", "LessOrEqual", "Equal", "Greater", "GreaterOrEqual"};
    constexpr const char* kTargetKindNames[] = {"None", "Craft", "CameraObject", "NamedObject", "Owner"};

    // Fixed texts of new records.
    constexpr const char* kDefaultWorldName = "Untitled World";
    constexpr const char* kDefaultWorldAuthor = "Unknown Pilot";
    // The primitive id that names the empty group object (also a new child placement's id).
    constexpr const char* kEmptyGroupPrimitive = "group";
    constexpr const char* kDefaultMaterialName = "VexelDefaultSurface";
    constexpr const char* kRootEventName = "Root";
    // The built-in worlds by entry (1 to 11): their resource names after the built-in prefix. Entry 5
    // is the shared step world, the library of events every world can start.
    constexpr int kBuiltInWorldCount = 11;
    constexpr const char* kBuiltInWorldIds[kBuiltInWorldCount] = {"Sunrise", "Dunes",  "Glacier", "Canyon",  "SharedSteps", "Nebula",
                                                                  "Harbor",  "Volcano", "Forest", "Skyline", "Abyss"};
    constexpr int kSharedStepWorldEntry = 5;
    // WorldData::CurrentVersion, written as "1.01".
    constexpr float kCurrentWorldVersion = 1.01f;
}
