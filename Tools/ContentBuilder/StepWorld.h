// The "game" data's step world: one pattern on every block holding, in the craft's lane (z = 0), a
// coin, then a wall beside the lane with a coin behind it, then the stepper: an empty piece whose
// event (kTourEvent) runs every step type once. Written as a built-in world under kStepWorldName
// beside the craft's (BuiltInWorldXml.h writes its document with these definitions, cells and events),
// so the step world's probe, its pilot script and its player test read the layout from here.
//
// The tour, in the order its steps run (each logs "Step run: <type> <name> context <id>" with the
// step run log on): a text, a sky tint and a sound; the crate (a small obstacle cube) spawned at
// the world's origin, in front of the level's main camera (which stays where it is), and dropped
// to the ground; the camera shake, held by a delay while the crate stands still in that view;
// the crate followed, moved ahead of the craft beside the lane and turned; an event run aside and
// one waited for (both empty); then the hit sphere around the crate. The craft flies through it
// and fires kHitEvent: the crate goes back to its pool and the message ends the run. Every block
// beside the lane's gets the pattern too, so their steppers run the same tour on their own context
// ids, but the craft never flies through their spheres.
#pragma once
#include <cstdint>
#include <vector>
#include "Game/World/WorldXmlNames.h"
#include "Tools/ContentBuilder/CourseWorld.h"
#include "Tools/ContentBuilder/GamePickupContent.h"

namespace StepWorld
{
    constexpr const char* kStepWorldName = "StepTest";

    // Indices into kDefinitions, as the cells' "class" values. Column 0's cell centre is 7.5 units
    // off the lane, so the pieces are moved by kLaneOffset (and the wall and its coin beyond it).
    enum : int32_t { kStepper = 0, kLaneCoin = 1, kWall = 2, kWallCoin = 3, kCrate = 4, kDefinitionCount = 5 };
    constexpr float kLaneOffset = -7.5f;
    // The wall: the obstacle cube (edge 10) cut to a thin slab along +x, 8.5 off the lane; the coin
    // 17 off it, so the craft flies well inside the coin's trigger (radius 20) while the wall stands
    // between the two.
    constexpr float kWallZ = 8.5f;
    constexpr float kWallCoinZ = 17.0f;
    constexpr const char* kTourEvent = "StepTour";
    constexpr const char* kHitEvent = "StepHit";
    constexpr const char* kSideEvent = "StepSide";
    constexpr const char* kInnerEvent = "StepInner";
    constexpr const char* kCrateName = "Crate";
    constexpr CourseWorld::Definition kDefinitions[kDefinitionCount] = {
        {"Stepper", WorldXml::kEmptyGroupPrimitive, kTourEvent, WorldXml::kDefaultMaterialName, {0.0f, 0.0f, kLaneOffset}, {1.0f, 1.0f, 1.0f}},
        {"LaneCoin", GamePickups::kPickupSpawnerPrefabName, "", WorldXml::kDefaultMaterialName, {0.0f, 0.0f, kLaneOffset}, {1.0f, 1.0f, 1.0f}},
        {"Wall", "Obstacle", "", "Obstacle", {0.0f, 5.0f, kLaneOffset + kWallZ}, {3.0f, 1.0f, 0.1f}},
        {"WallCoin", GamePickups::kPickupSpawnerPrefabName, "", WorldXml::kDefaultMaterialName, {0.0f, 0.0f, kLaneOffset + kWallCoinZ}, {1.0f, 1.0f, 1.0f}},
        {kCrateName, "Obstacle", "", "Obstacle", {0.0f, 0.0f, 0.0f}, {0.2f, 0.2f, 0.2f}},
    };

    // The rows (15 units each along +x from the block's start) of the lane's coin, the wall with
    // its coin, and the stepper. The crate is spawned only by the tour.
    constexpr int32_t kLaneCoinRow = 4;
    constexpr int32_t kWallRow = 8;
    constexpr int32_t kStepperRow = 12;

    // The one pattern, drawn from stage 0 on every block.
    constexpr CourseWorld::PatternTraits kPattern = {0, -1, -1, 1.0f};

    inline std::vector<CourseWorld::Cell> PatternCells()
    {
        return {{kLaneCoinRow * 64, kLaneCoin}, {kWallRow * 64, kWall}, {kWallRow * 64, kWallCoin}, {kStepperRow * 64, kStepper}};
    }

    // A step record as the document writes it: its type, its name (eventID), the rest of its
    // attributes and its member elements as XML text.
    struct StepRecord
    {
        const char* type;
        const char* name;
        const char* attributes;
        const char* elements;
    };
    // The root's events in document order, each with its steps.
    struct EventRecord
    {
        const char* name;
        std::vector<StepRecord> steps;
    };

    // The name the sound step plays: the step registry lists a clip under it.
    constexpr const char* kStepSoundName = "Chime";

    inline std::vector<EventRecord> Events()
    {
        return {
            {kTourEvent,
             {
                 {"TextStep", "Text", R"(text="Steps ahead" subtext="")", ""},
                 {"ColorOverrideStep", "Tint", "",
                  R"(<override override_skycolor="true" duration="0.2" blendintime="0.1" blendouttime="0.1"><skycolor r="255" g="90" b="40" a="255"/></override>)"},
                 {"SoundStep", "Sound", R"(audioReferenceName="Chime")", ""},  // kStepSoundName
                 {"SpawnStep", "Spawn", R"(attachToRelativeObj="false" spawnedObjectName="Crate" lifetime="0")",
                  R"(<offset x="0" y="2" z="0"/><objectRef objectID="Crate"/><relativeTo type="None"/>)"},
                 {"GravityStep", "Drop", R"(gravityScale="10")", R"(<target type="NamedObject" optionalObjectName="Crate"/>)"},
                 {"CameraShakeStep", "Shake", R"(numShakes="2" initialDistance="1" speed="30" decay="0.5" shake_range_min="0" shake_range_max="0")",
                  R"(<shakeAmount x="0.5" y="0.5" z="0"/><rotationAmount x="2" y="2" z="0"/>)"},
                 {"DelayStep", "Hold", R"(delayTime="0.6" delayType="Time")", ""},
                 {"FollowStep", "Follow", "",
                  R"(<follower type="NamedObject" optionalObjectName="Crate"/><followX>false</followX><followY>false</followY><followZ>false</followZ>)"},
                 {"MoveStep", "Move", "",
                  R"(<mover type="NamedObject" optionalObjectName="Crate"/><motion moveType="Linear" Interpolate_Time="0.1"><offset x="700" y="0" z="30"/></motion>)"},
                 {"RotateStep", "Turn", "",
                  R"(<rotated type="NamedObject" optionalObjectName="Crate"/><motion moveType="Linear" Interpolate_Time="0.1"><angles x="0" y="90" z="0"/></motion>)"},
                 {"RunEventStep", "Aside", R"(eventPath="StepSide")", ""},
                 {"WaitForEventStep", "Wait", R"(event="StepInner" endCondition="Count" endConditionParm="0")", ""},
                 {"HitSphereStep", "Sphere", R"(startRadius="40" endRadius="40" duration="2" hitPlayerEventID="StepHit" drawSphere="true")",
                  R"(<target type="NamedObject" optionalObjectName="Crate"/>)"},
             }},
            {kHitEvent,
             {
                 {"DespawnStep", "Despawn", "", R"(<target type="NamedObject" optionalObjectName="Crate"/>)"},
                 {"MessageStep", "End", R"(message="Through the sphere")", ""},
             }},
            {kSideEvent, {}},
            {kInnerEvent, {}},
        };
    }
}
