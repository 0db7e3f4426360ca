#include "Tools/ContentBuilder/BuiltInWorldXml.h"
#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>
#include <vector>
#include <sstream>
#include <pugixml.hpp>
#include "Game/World/PatternData.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Tools/ContentBuilder/BuiltInWorldDesign.h"
#include "Tools/ContentBuilder/CourseWorld.h"
#include "Tools/ContentBuilder/CraftWorld.h"
#include "Tools/ContentBuilder/StepWorld.h"

using namespace WorldXml;

namespace
{
    // The serializer's texts of values: floats in their shortest round-trip digits.
    std::string Real(float value) { return SingleRoundTripText(value); }
    const char* Flag(bool value) { return value ? "true" : "false"; }
    constexpr int kPatternColumns = 64;  // a pattern's cells, row by row

    void Attribute(pugi::xml_node node, const char* name, const std::string& value) { node.append_attribute(name) = value.c_str(); }
    void Attribute(pugi::xml_node node, const char* name, int value) { Attribute(node, name, std::to_string(value)); }
    void RealAttribute(pugi::xml_node node, const char* name, float value) { Attribute(node, name, Real(value)); }
    void Text(pugi::xml_node parent, const char* name, const std::string& value) { parent.append_child(name).text() = value.c_str(); }

    void Vector(pugi::xml_node parent, const char* name, float x, float y, float z)
    {
        pugi::xml_node node = parent.append_child(name);
        RealAttribute(node, kX, x);
        RealAttribute(node, kY, y);
        RealAttribute(node, kZ, z);
    }
    void Color(pugi::xml_node parent, const char* name, int r, int g, int b, int a)
    {
        pugi::xml_node node = parent.append_child(name);
        Attribute(node, kR, r);
        Attribute(node, kG, g);
        Attribute(node, kB, b);
        Attribute(node, kA, a);
    }

    void ObjectDefinition(pugi::xml_node objects, const BuiltInDefinition& definition)
    {
        pugi::xml_node node = objects.append_child(kWorldObjectDef);
        Attribute(node, kId, definition.id);
        Attribute(node, kPrimitiveId, definition.primitive);
        Attribute(node, kEventName, definition.eventName);
        Attribute(node, kNoCollision, Flag(false));
        node.append_child(kMaterial).append_attribute(kName) = kDefaultMaterialName;
        node.append_child(kChildren);
        Vector(node, kPosition, 0, 0, 0);
        Vector(node, kRotation, 0, 0, 0);
        Vector(node, kScale, 1, 1, 1);
    }

    pugi::xml_node StepElement(pugi::xml_node children, const char* type, const char* name)
    {
        pugi::xml_node step = children.append_child(kStep);
        Attribute(step, kXsiType, type);
        if (name[0] != '\0')
            Attribute(step, kEventId, name);
        return step;
    }

    // The events of a world: the shared world holds the library every world can start, the others
    // their own event (the gate's, or the craft world's wall's): a pause and, when given, a text;
    // a second event, when given, is a pause alone.
    bool LibrarySteps(pugi::xml_node events);

    bool Steps(pugi::xml_node world, bool shared, const char* ownEvent, const char* ownText, const char* secondEvent = nullptr)
    {
        pugi::xml_node root = world.append_child(kSteps).append_child(kRoot);
        Attribute(root, kXsiType, kStepEvent);
        Attribute(root, kEventId, kRootEventName);
        pugi::xml_node events = root.append_child(kChildren);
        pugi::xml_node first = StepElement(events, kStepEvent, shared ? "RunStart" : ownEvent);
        pugi::xml_node firstChildren = first.append_child(kChildren);
        pugi::xml_node delay = StepElement(firstChildren, "DelayStep", "");
        RealAttribute(delay, "delayTime", shared ? 0.5f : 1.0f);
        Attribute(delay, "delayType", "Time");
        const char* text = shared ? "Go!" : ownText;
        if (text != nullptr)
        {
            pugi::xml_node step = StepElement(firstChildren, "TextStep", "");
            Attribute(step, "text", text);
            Attribute(step, "subtext", "");
        }
        if (secondEvent != nullptr)
        {
            pugi::xml_node second = StepElement(StepElement(events, kStepEvent, secondEvent).append_child(kChildren), "DelayStep", "");
            RealAttribute(second, "delayTime", 1.0f);
            Attribute(second, "delayType", "Time");
        }
        if (!shared)
            return true;
        pugi::xml_node crash = StepElement(events, kStepEvent, "Crash");
        Attribute(crash, kRepeatCondition, kRepeatConditionNames[1]);
        Attribute(crash, kRepeat, Flag(true));
        RealAttribute(crash, kRepeatValue, 2.0f);
        pugi::xml_node message = StepElement(crash.append_child(kChildren), "MessageStep", "");
        Attribute(message, "message", "Crashed");
        return LibrarySteps(events);
    }

    // The step world's events (StepWorld.h): each record's attributes and elements are its own XML
    // text, parsed inside a step element of its type. False when a record's text does not parse.
    bool StepWorldSteps(pugi::xml_node world)
    {
        pugi::xml_node root = world.append_child(kSteps).append_child(kRoot);
        Attribute(root, kXsiType, kStepEvent);
        Attribute(root, kEventId, kRootEventName);
        pugi::xml_node events = root.append_child(kChildren);
        for (const StepWorld::EventRecord& event : StepWorld::Events())
        {
            pugi::xml_node children = StepElement(events, kStepEvent, event.name).append_child(kChildren);
            for (const StepWorld::StepRecord& record : event.steps)
            {
                const std::string text = std::string("<") + kStep + " " + kXsiType + "=\"" + record.type + "\" " + kEventId + "=\"" + record.name + "\" " +
                                         record.attributes + ">" + record.elements + "</" + kStep + ">";
                pugi::xml_document fragment;
                if (!fragment.load_string(text.c_str()))
                    return false;
                children.append_copy(fragment.first_child());
            }
        }
        return true;
    }

    void Craft(pugi::xml_node world)
    {
        pugi::xml_node craft = world.append_child(kCraft);
        RealAttribute(craft, kMaxSpeed, 600.0f);
        RealAttribute(craft, kAcceleration, 75.0f);
        RealAttribute(craft, kStrafeAcceleration, 475.0f);
        RealAttribute(craft, kStrafeMaxSpeed, 400.0f);
        RealAttribute(craft, kStrafeFriction, 2.0f);
        RealAttribute(craft, kPlayerScale, 1.0f);
        RealAttribute(craft, kFloatHeight, 2.6f);
        RealAttribute(craft, kSpeedIncreasePerRegion, 0.05f);
        Vector(craft, kCameraOffset, 0.0f, 3.157f, -15.66234f);
        Vector(craft, kCameraAngles, 1.644791f, 0.0f, 0.0f);
    }

    // Patterns from a small linear congruential sequence of the entry: distinct cells per pattern,
    // in ascending order, each placing one of the definitions. With laneWall the lane's cells go
    // and LaneWall's pattern places the wall (definition wallIndex) on it.
    void Patterns(pugi::xml_node world, int entry, int patterns, int cellsPerPattern, LaneWall::Mode laneWall = LaneWall::kNone, int wallIndex = -1)
    {
        pugi::xml_node items = world.append_child(kPatterns).append_child(kItems);
        uint32_t state = 2166136261u ^ uint32_t(entry * 7919);
        for (int p = 0; p < patterns; ++p)
        {
            pugi::xml_node pattern = items.append_child(kPatternData);
            Attribute(pattern, kMinStage, p == patterns - 1 ? -1 : p / 2);
            Attribute(pattern, kMaxStage, -1);
            Attribute(pattern, kNextPattern, p == 0 && patterns > 1 ? patterns : -1);
            RealAttribute(pattern, kStageFrequency, p % 2 == 0 ? 1.0f : 0.5f);
            pugi::xml_node cells = pattern.append_child(kCells);
            const int step = std::max(1, kPatternCellCount / std::max(1, cellsPerPattern));
            std::vector<std::pair<int, int>> placed;  // cell index, definition
            for (int c = 0; c < cellsPerPattern && c * step < kPatternCellCount; ++c)
            {
                state = state * 1664525u + 1013904223u;
                const int index = c * step + int(state >> 24) % step;
                const int column = index % kPatternColumns;
                if (!laneWall || (column >= LaneWall::kClearColumns && column < kPatternColumns - LaneWall::kClearColumns))
                    placed.emplace_back(index, int((state >> 8) % 3u));
            }
            if (laneWall && p == LaneWall::kPattern)
            {
                placed.emplace_back(LaneWall::kLaneWallRow * kPatternColumns, wallIndex);
                if (laneWall == LaneWall::kRoofedWall)
                    placed.emplace_back(LaneWall::kRoofRow * kPatternColumns, wallIndex + 1);
                std::sort(placed.begin(), placed.end());
            }
            for (const auto& [index, definition] : placed)
            {
                pugi::xml_node cell = cells.append_child(kPatternCell);
                Attribute(cell, kLoc, index);
                Attribute(cell, kClass, definition);
            }
        }
    }

    // A test world's definitions (the course's pillar row with its three pillars), with their
    // display names when given.
    void TestWorldObjects(pugi::xml_node objects, const CourseWorld::Definition* definitions, int count, const char* const* names)
    {
        for (int d = 0; d < count; ++d)
        {
            const CourseWorld::Definition& definition = definitions[d];
            pugi::xml_node node = objects.append_child(kWorldObjectDef);
            Attribute(node, kId, definition.id);
            Attribute(node, kPrimitiveId, definition.primitive);
            Attribute(node, kEventName, definition.eventName);
            if (names != nullptr)
                Attribute(node, kName, names[d]);
            Attribute(node, kNoCollision, Flag(false));
            node.append_child(kMaterial).append_attribute(kName) = definition.material;
            pugi::xml_node children = node.append_child(kChildren);
            if (&definition == &CourseWorld::kDefinitions[CourseWorld::kPillarRow])
                for (float z : CourseWorld::kPillarRowOffsets)
                {
                    pugi::xml_node child = children.append_child(kChildPlacement);
                    Attribute(child, kId, CourseWorld::kDefinitions[CourseWorld::kPillar].id);
                    Vector(child, kPosition, 0, 0, z);
                    Vector(child, kRotation, 0, 0, 0);
                    Vector(child, kScale, 1, 1, 1);
                }
            Vector(node, kPosition, definition.offset[0], definition.offset[1], definition.offset[2]);
            Vector(node, kRotation, 0, 0, 0);
            Vector(node, kScale, definition.scale[0], definition.scale[1], definition.scale[2]);
        }
    }

    void TestWorldPattern(pugi::xml_node items, const CourseWorld::PatternTraits& traits, const std::vector<CourseWorld::Cell>& patternCells)
    {
        pugi::xml_node pattern = items.append_child(kPatternData);
        Attribute(pattern, kMinStage, traits.minStage);
        Attribute(pattern, kMaxStage, traits.maxStage);
        Attribute(pattern, kNextPattern, traits.nextPattern);
        RealAttribute(pattern, kStageFrequency, traits.frequency);
        pugi::xml_node cells = pattern.append_child(kCells);
        for (const CourseWorld::Cell& c : patternCells)
        {
            pugi::xml_node cell = cells.append_child(kPatternCell);
            Attribute(cell, kLoc, c.index);
            Attribute(cell, kClass, c.objectIndex);
        }
    }

    void CoursePatterns(pugi::xml_node world)
    {
        pugi::xml_node items = world.append_child(kPatterns).append_child(kItems);
        for (int p = 0; p < CourseWorld::kPatternCount; ++p)
            TestWorldPattern(items, CourseWorld::kPatterns[p], CourseWorld::PatternCells(p));
    }


    // A record of the library's steps: its type, its name, its other attributes and its elements.
    struct LibraryStep
    {
        const char* type;
        const char* name;
        const char* attributes;
        const char* elements;
    };
    struct LibraryEvent
    {
        const char* name;
        bool repeats;
        std::vector<LibraryStep> steps;
    };

    // The shared step world's events every world can start: the moving pieces' motions (a sway
    // across the course, a bob up and down, a turn about the upright axis, each repeated for the
    // piece's life) and what the craft's own events show (a new stage, a boost).
    const std::vector<LibraryEvent>& LibraryEvents()
    {
        static const std::vector<LibraryEvent> events = {
            {"Sway",
             true,
             {{"MoveStep", "SwayOut", "", R"(<mover type="Owner"/><destination type="Owner"/><motion moveType="SmoothStep" Interpolate_Time="1.6" Acceleration="0" Accelerate_MaxSpeed="0" targetOffsetSpace="World" faceMovementDirection="false"><offset x="0" y="0" z="40"/></motion>)"},
              {"MoveStep", "SwayBack", "", R"(<mover type="Owner"/><destination type="Owner"/><motion moveType="SmoothStep" Interpolate_Time="1.6" Acceleration="0" Accelerate_MaxSpeed="0" targetOffsetSpace="World" faceMovementDirection="false"><offset x="0" y="0" z="-40"/></motion>)"}}},
            {"Bob",
             true,
             {{"MoveStep", "BobUp", "", R"(<mover type="Owner"/><destination type="Owner"/><motion moveType="SmoothStep" Interpolate_Time="1.2" Acceleration="0" Accelerate_MaxSpeed="0" targetOffsetSpace="World" faceMovementDirection="false"><offset x="0" y="14" z="0"/></motion>)"},
              {"MoveStep", "BobDown", "", R"(<mover type="Owner"/><destination type="Owner"/><motion moveType="SmoothStep" Interpolate_Time="1.2" Acceleration="0" Accelerate_MaxSpeed="0" targetOffsetSpace="World" faceMovementDirection="false"><offset x="0" y="-14" z="0"/></motion>)"}}},
            {"Spin",
             true,
             {{"RotateStep", "SpinHalf", "", R"(<rotated type="Owner"/><reference type="Owner"/><motion moveType="Linear" Interpolate_Time="2" Acceleration="0" Accelerate_MaxSpeed="0" targetOffsetSpace="World"><angles x="0" y="180" z="0"/></motion>)"}}},
            {"CraftRegion", false, {{"TextStep", "StageText", R"(text="New stage" subtext="Faster now")", ""}}},
            {"CraftBoost",
             false,
             {{"ColorOverrideStep", "BoostGlow", "",
               R"(<override override_suncolor="false" override_skycolor="true" override_ambientcolor="false" override_screencolor="false" override_intensity="false" intensity="0.25" duration="0.6" blendweight="1" blendintime="0.2" blendouttime="0.4" priority="1" tag=""><suncolor r="0" g="0" b="0" a="255"/><skycolor r="255" g="220" b="140" a="255"/><ambientcolor r="0" g="0" b="0" a="255"/><screencolor r="0" g="0" b="0" a="0"/></override>)"}}},
        };
        return events;
    }

    // Appends the library's events under the root's children; false when a record's text does not parse.
    bool LibrarySteps(pugi::xml_node events)
    {
        for (const LibraryEvent& event : LibraryEvents())
        {
            pugi::xml_node node = StepElement(events, kStepEvent, event.name);
            // Repeated while the piece lives: the first condition, "Always", is the default.
            if (event.repeats)
                Attribute(node, kRepeat, Flag(true));
            pugi::xml_node children = node.append_child(kChildren);
            for (const LibraryStep& record : event.steps)
            {
                const std::string text = std::string("<") + kStep + " " + kXsiType + "=\"" + record.type + "\" " + kEventId + "=\"" + record.name + "\" " +
                                         record.attributes + ">" + record.elements + "</" + kStep + ">";
                pugi::xml_document fragment;
                if (!fragment.load_string(text.c_str()))
                    return false;
                children.append_copy(fragment.first_child());
            }
        }
        return true;
    }

    // A designed world's definitions: each its prefab in its palette material, stood on the ground
    // at its offset across the course.
    void DesignedObjects(pugi::xml_node objects, const WorldDesign::World& design)
    {
        for (const WorldDesign::Definition& definition : design.definitions)
        {
            pugi::xml_node node = objects.append_child(kWorldObjectDef);
            Attribute(node, kId, definition.id);
            Attribute(node, kPrimitiveId, definition.prefab);
            Attribute(node, kEventName, definition.eventName);
            if (definition.displayName != nullptr)
                Attribute(node, kName, definition.displayName);
            Attribute(node, kNoCollision, Flag(false));
            const std::string material = definition.material >= 0 ? WorldDesign::MaterialName(design.entry, definition.material) : kDefaultMaterialName;
            node.append_child(kMaterial).append_attribute(kName) = material.c_str();
            node.append_child(kChildren);
            Vector(node, kPosition, 0, WorldDesign::GroundHeight(definition), definition.offsetZ);
            Vector(node, kRotation, 0, 0, 0);
            Vector(node, kScale, definition.scale[0], definition.scale[1], definition.scale[2]);
        }
    }

    // The world's sky colour keys (the sky controller's list): angle, sky colour and band colour.
    void SkyKeys(pugi::xml_node list, const WorldDesign::World& design)
    {
        for (const WorldDesign::SkyKey& key : design.skyKeys)
        {
            pugi::xml_node entry = list.append_child(kColorPairEntry);
            Text(entry, kAmount, Real(key.angle));
            Color(entry, kFirstColor, key.sky.r, key.sky.g, key.sky.b, 255);
            Color(entry, kSecondColor, key.band.r, key.band.g, key.band.b, key.bandAlpha);
        }
    }

    void DesignedPatterns(pugi::xml_node world, const WorldDesign::World& design)
    {
        pugi::xml_node items = world.append_child(kPatterns).append_child(kItems);
        for (const WorldDesign::Pattern& p : design.patterns)
        {
            pugi::xml_node pattern = items.append_child(kPatternData);
            Attribute(pattern, kMinStage, p.minStage);
            Attribute(pattern, kMaxStage, p.maxStage);
            Attribute(pattern, kNextPattern, p.nextPattern);
            RealAttribute(pattern, kStageFrequency, p.frequency);
            pugi::xml_node cells = pattern.append_child(kCells);
            for (const WorldDesign::Cell& c : p.cells)
            {
                pugi::xml_node cell = cells.append_child(kPatternCell);
                Attribute(cell, kLoc, c.index);
                Attribute(cell, kClass, c.definition);
            }
        }
    }

    // A designed world's own event: the craft's intro shows the world's name.
    void DesignedSteps(pugi::xml_node world, const std::string& title)
    {
        pugi::xml_node root = world.append_child(kSteps).append_child(kRoot);
        Attribute(root, kXsiType, kStepEvent);
        Attribute(root, kEventId, kRootEventName);
        pugi::xml_node intro = StepElement(root.append_child(kChildren), kStepEvent, "CraftIntro");
        pugi::xml_node text = StepElement(intro.append_child(kChildren), "TextStep", "Title");
        Attribute(text, "text", title);
        Attribute(text, "subtext", "Hold the lane");
    }

    enum class Shape
    {
        kGenerated,
        kShared,
        kCourse,
        kCraft,
        kStep,
        kDesigned
    };

    std::string Document(const std::string& name, int entry, int patterns, int cellsPerPattern, Shape shape, LaneWall::Mode laneWall = LaneWall::kNone)
    {
        const bool shared = shape == Shape::kShared;
        pugi::xml_document document;
        pugi::xml_node declaration = document.append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "utf-8";
        pugi::xml_node root = document.append_child(kWorldDocument);
        root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
        root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
        pugi::xml_node world = root.append_child(kWorld);
        // A designed world (and the shared step world) takes its sky, sun, fog and music from its
        // design; the generated ones keep the values they were laid out with.
        const bool designed = shape == Shape::kDesigned || shared;
        const WorldDesign::World design = WorldDesign::BuiltInWorld(designed ? entry : 0);
        Attribute(world, kWorldVersion, Real(kCurrentWorldVersion));
        Attribute(world, kWorldCommunityVersion, 1);
        Attribute(world, kWorldName, name);
        Attribute(world, kWorldAuthor, "Vexel");
        Attribute(world, kWorldDescription, designed ? design.description : "Built-in world " + std::to_string(entry) + ".");
        Attribute(world, kShareId, "");
        Attribute(world, kStageLengthOverride, 0);
        Attribute(world, kSkipIntro, Flag(false));
        RealAttribute(world, kFogDensityPct, designed ? design.fogAmount : float(entry % 4) * 0.1f);
        RealAttribute(world, kSunRotationUp, designed ? design.sunYaw : float(entry * 30 % 360));
        Attribute(world, kIgnoreShadows, Flag(false));
        Attribute(world, kOverrideMusic, Flag(designed && design.music != nullptr));
        if (designed && design.music != nullptr)
            Attribute(world, kMusicId, design.music);
        if (designed)
            Color(world, kSkyColor, design.ambient.r, design.ambient.g, design.ambient.b, 255);
        else
            Color(world, kSkyColor, 60 + entry * 15, 127, 200 - entry * 10, 255);
        Text(world, kSunIntensity, Real(laneWall == LaneWall::kRoofedWall ? LaneWall::kRoofedSunIntensity : LaneWall::kGeneratedSunIntensity));
        Text(world, kSunStartElevation, Real(designed ? design.sunStart : 60.0f));
        Text(world, kSunElevationOffset, Real(designed ? design.sunSpeed : 0.2f));
        Text(world, kSkyValue, Real(0.2f));
        SkyKeys(world.append_child(kExtraList), design);
        world.append_child(kSkybox).append_attribute(kName) = "";
        world.append_child(kSecondaryAsset).append_attribute(kName) = "";
        Text(world, kShowBaseObject, Flag(true));
        Text(world, kUseAlternateBase, Flag(false));
        Text(world, kShowSecondObject, Flag(true));
        Text(world, kAmbientSpawns, Flag(true));
        Text(world, kAmbientSpawnsAlways, Flag(false));
        Text(world, kAmbientSpawnChance, Real(1.0f));
        pugi::xml_node objects = world.append_child(kObjects);
        if (shape == Shape::kGenerated)
            for (const BuiltInDefinition& definition : kBuiltInWorldDefinitions)
                ObjectDefinition(objects, definition);
        if (shape == Shape::kDesigned)
            DesignedObjects(objects, design);
        if (laneWall)
        {
            TestWorldObjects(objects, &CraftWorld::kDefinitions[CraftWorld::kWall], 1, &CraftWorld::kDisplayNames[CraftWorld::kWall]);
            if (laneWall == LaneWall::kRoofedWall)
                TestWorldObjects(objects, &LaneWall::kRoof, 1, nullptr);
        }
        if (shape == Shape::kCourse)
            TestWorldObjects(objects, CourseWorld::kDefinitions, CourseWorld::kDefinitionCount, nullptr);
        if (shape == Shape::kCraft)
            TestWorldObjects(objects, CraftWorld::kDefinitions, CraftWorld::kDefinitionCount, CraftWorld::kDisplayNames);
        if (shape == Shape::kStep)
        {
            TestWorldObjects(objects, StepWorld::kDefinitions, StepWorld::kDefinitionCount, nullptr);
            if (!StepWorldSteps(world))
                return std::string();
        }
        else if (shape == Shape::kCourse)
            Steps(world, shared, CourseWorld::kDefinitions[CourseWorld::kGate].eventName, "Through the gate");
        else if (shape == Shape::kCraft)
            Steps(world, shared, CraftWorld::kWallEventName, nullptr);
        else if (shape == Shape::kDesigned)
            DesignedSteps(world, name);
        else if (!Steps(world, shared, "Gate", "Through the gate", laneWall ? CraftWorld::kWallEventName : nullptr))
            return std::string();
        Craft(world);
        if (shape == Shape::kCourse)
            CoursePatterns(world);
        else if (shape == Shape::kCraft)
            TestWorldPattern(world.append_child(kPatterns).append_child(kItems), CraftWorld::kPattern, CraftWorld::PatternCells());
        else if (shape == Shape::kStep)
            TestWorldPattern(world.append_child(kPatterns).append_child(kItems), StepWorld::kPattern, StepWorld::PatternCells());
        else if (shape == Shape::kDesigned)
            DesignedPatterns(world, design);
        else
            Patterns(world, entry, shared ? 0 : patterns, cellsPerPattern, laneWall, int(std::size(kBuiltInWorldDefinitions)));
        std::ostringstream out;
        document.save(out, "  ", pugi::format_indent | pugi::format_write_bom, pugi::encoding_utf8);
        return out.str();
    }
}

std::string GeneratedWorldDocument(const std::string& name, int entry, int patterns, int cellsPerPattern)
{
    return Document(name, entry, patterns, cellsPerPattern, Shape::kGenerated);
}

std::string CourseWorldDocument()
{
    return Document(CourseWorld::kCourseWorldName, 0, 0, 0, Shape::kCourse);
}

std::string CraftWorldDocument()
{
    return Document(CraftWorld::kCraftWorldName, 0, 0, 0, Shape::kCraft);
}

std::string StepWorldDocument()
{
    return Document(StepWorld::kStepWorldName, 0, 0, 0, Shape::kStep);
}

std::vector<BuiltInWorldText> BuiltInWorldDocuments(LaneWall::Mode laneWall)
{
    std::vector<BuiltInWorldText> worlds;
    for (int entry = 1; entry <= kBuiltInWorldCount; ++entry)
    {
        const std::string name = kBuiltInWorldIds[entry - 1];
        const bool shared = entry == kSharedStepWorldEntry;
        // The lane-wall data keeps main world 1 as the generated world its run was laid out in.
        const bool wall = laneWall != LaneWall::kNone && entry == LaneWall::kEntry;
        const Shape shape = shared ? Shape::kShared : (wall ? Shape::kGenerated : Shape::kDesigned);
        worlds.push_back({name, Document(name, entry, 3 + entry % 3, 20 + entry * 4, shape, wall ? laneWall : LaneWall::kNone)});
    }
    return worlds;
}

