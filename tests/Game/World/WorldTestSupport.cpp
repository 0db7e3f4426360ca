#include "tests/Game/World/WorldTestSupport.h"
#include <vector>
#include "Game/World/Steps/RandomStepEvent.h"
#include "Game/World/Steps/StepRecords.h"
#include "Game/World/Steps/DespawnStep.h"
#include "Game/World/Steps/FollowStep.h"
#include "Game/World/Steps/GravityStep.h"
#include "Game/World/Steps/HitSphereStep.h"
#include "Game/World/Steps/MoveStep.h"
#include "Game/World/Steps/RotateStep.h"
#include "Game/World/Steps/SpawnStep.h"
#include "Game/World/WorldFiles.h"
#include "Platform/ManagedRuntime/ClassLibrary/Streams.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlTypeMapping.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"

namespace
{
    using ManagedTestText::Text;
    using ManagedTestText::Utf8;

    const XmlSerializerMapping& Mapping()
    {
        std::vector<ManagedClassRecord*> extra = StepTypeClasses();
        return *ResolveXmlMapping(&WorldDocument_Class, extra.data(), int32_t(extra.size()));
    }

    std::string DumpValue(const XmlSerializerMapping& mapping, const XmlTypeMapping* type, const void* slot);

    std::string DumpObject(const XmlSerializerMapping& mapping, ManagedObjectHeader* object)
    {
        if (object == nullptr)
            return "null";
        auto found = mapping.byClass.find(object->klass);
        if (found == mapping.byClass.end())
            return std::string("?") + object->klass->name;
        const XmlTypeMapping* type = found->second;
        if (type->kind == XmlValueKind::String)
            return "\"" + Utf8(static_cast<ManagedString*>(object)) + "\"";
        if (type->kind == XmlValueKind::List)
        {
            auto* list = static_cast<ManagedList*>(object);
            std::string text = "[";
            for (int32_t i = 0; i < List_get_Count(list); ++i)
                text += DumpObject(mapping, List_get_Item<ManagedObjectHeader*>(list, i)) + ",";
            return text + "]";
        }
        std::string text = std::string(object->klass->name) + "{";
        for (const XmlMemberMapping& member : type->members)
            text += member.xmlName + "=" + DumpValue(mapping, member.type, reinterpret_cast<const char*>(object) + member.offset) + " ";
        return text + "}";
    }

    std::string DumpValue(const XmlSerializerMapping& mapping, const XmlTypeMapping* type, const void* slot)
    {
        switch (type->kind)
        {
            case XmlValueKind::Boolean: return *static_cast<const uint8_t*>(slot) != 0 ? "true" : "false";
            case XmlValueKind::Int32:
            case XmlValueKind::Enum: return std::to_string(*static_cast<const int32_t*>(slot));
            case XmlValueKind::Single:
            {
                char buffer[32];
                std::snprintf(buffer, sizeof(buffer), "%.9g", double(*static_cast<const float*>(slot)));
                return buffer;
            }
            default: return DumpObject(mapping, *static_cast<ManagedObjectHeader* const*>(slot));
        }
    }

    template<class T>
    T* Make(ManagedClassRecord& klass)
    {
        return static_cast<T*>(NewStepRecord(&klass));
    }

    // Every step type once, under a chain of events five deep, each with non-default values.
    StepEvent_Instance* StepTree()
    {
        StepEvent_Instance* top = NewStepEvent("Level1");
        top->repeat = 1;
        top->repeat_condition = kRepeatCount;
        top->repeat_value = 3.0f;
        top->conditions = NewStepConditionSet(kConditionAny);
        List_Add<ManagedObjectHeader*>(top->conditions->conditions, NewStepCondition("speed", kCompareLessOrEqual, 2.5f));
        StepEvent_Instance* parent = top;
        for (int depth = 2; depth <= 5; ++depth)
        {
            StepEvent_Instance* child = depth == 3 ? NewRandomStepEvent(("Level" + std::to_string(depth)).c_str())
                                                   : NewStepEvent(("Level" + std::to_string(depth)).c_str());
            child->repeat_condition = kRepeatTime;
            child->repeat_value = float(depth);
            StepEvent_AddChild(parent, child);
            parent = child;
        }
        auto* text = Make<TextStep_Instance>(TextStep_Class);
        text->text = Text("Hello");
        text->subtext = Text("there");
        auto* shake = Make<CameraShakeStep_Instance>(CameraShakeStep_Class);
        shake->numShakes = 4;
        shake->shakeAmount->y = 0.75f;
        shake->shake_range_max = 99.5f;
        auto* tint = Make<ColorOverrideStep_Instance>(ColorOverrideStep_Class);
        tint->override_->override_skycolor = 1;
        tint->override_->skycolor->b = 200;
        tint->override_->tag = Text("dusk");
        auto* delay = Make<DelayStep_Instance>(DelayStep_Class);
        delay->delayType = kDelayArrivalTime;
        delay->delayTime = 1.25f;
        auto* message = Make<MessageStep_Instance>(MessageStep_Class);
        message->message = Text("Crashed");
        auto* run = Make<RunEventStep_Instance>(RunEventStep_Class);
        run->eventPath = Text("Level1.Level2");
        run->shareParentContext = 1;
        auto* wait = Make<WaitForEventStep_Instance>(WaitForEventStep_Class);
        wait->event = Text("Other");
        wait->endCondition = kEndDistance;
        wait->endConditionParm = 40.0f;
        auto* sound = Make<SoundStep_Instance>(SoundStep_Class);
        sound->target->type = kTargetNamedObject;
        sound->target->optionalObjectName = Text("Speaker");
        sound->loop = 1;
        sound->doppler_scale = 0.5f;
        auto* despawn = Make<DespawnStep_Instance>(DespawnStep_Class);
        despawn->target->type = kTargetCraft;
        auto* gravity = Make<GravityStep_Instance>(GravityStep_Class);
        gravity->gravityScale = 2.0f;
        auto* follow = Make<FollowStep_Instance>(FollowStep_Class);
        follow->followY = 0;
        follow->offset->z = -3.5f;
        auto* move = Make<MoveStep_Instance>(MoveStep_Class);
        move->motion->moveType = kMoveAccelerate;
        move->motion->targetOffsetSpace = kOffsetTargetLocal;
        move->motion->offset->x = 12.0f;
        auto* rotate = Make<RotateStep_Instance>(RotateStep_Class);
        rotate->motion->Interpolate_Time = 0.4f;
        rotate->motion->angles->y = 90.0f;
        auto* sphere = Make<HitSphereStep_Instance>(HitSphereStep_Class);
        sphere->endRadius = 10.0f;
        sphere->drawSphere = 1;
        sphere->sphereMaterial->name = Text("Glow");
        auto* spawn = Make<SpawnStep_Instance>(SpawnStep_Class);
        spawn->objectRef->objectID = Text("Gate");
        spawn->spawnedObjectName = Text("Gate");
        spawn->lifetime = 0.0f;
        spawn->attachToRelativeObj = 0;
        Step_Instance* steps[] = {text, shake, tint, delay, message, run, wait, sound, despawn, gravity, follow, move, rotate, sphere, spawn};
        for (Step_Instance* step : steps)
        {
            step->name = Text((std::string("n_") + step->klass->name).c_str());
            StepEvent_AddChild(parent, step);
        }
        return top;
    }
}

std::string WorldXmlText(WorldDocument_Instance* document)
{
    auto* memory = static_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
    MemoryStream_ctor_Default(memory, nullptr);
    WorldFiles_SaveWorldXml(nullptr, document, memory, nullptr);
    ManagedArray* bytes = MemoryStream_ToArray(memory, nullptr);
    return std::string(static_cast<const char*>(bytes->Elements()), size_t(bytes->length));
}

WorldDocument_Instance* WorldFromXmlText(const std::string& text)
{
    ManagedArray* bytes = NewManagedArray(ArrayClassOf(&::Byte_Class), int32_t(text.size()));
    std::copy(text.begin(), text.end(), static_cast<char*>(bytes->Elements()));
    auto* memory = static_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
    MemoryStream_ctor_Bytes(memory, bytes, nullptr);
    return WorldFiles_LoadWorldXml(nullptr, memory, nullptr);
}

std::string StoredDump(ManagedObjectHeader* value) { return DumpObject(Mapping(), value); }

WorldDocument_Instance* NewRichWorld()
{
    WorldData_Instance* world = NewWorldData();
    world->world_community_version = 7;
    world->world_name = Text("Canyon <Run> & \"friends\"");
    world->world_author = Text("Tess");
    world->world_description = Text("Twisty\nand fast");
    world->share_id = Text("share-42");
    world->stage_length_override = -1;
    world->skip_intro = 1;
    world->skyColor->r = 10;
    world->sunIntensity = 0.75f;
    world->sunStartElevation = 33.5f;
    world->sunElevationOffset = -0.125f;
    world->fog_density_pct = 0.3f;
    world->skyValue = 0.9f;
    world->sun_rotation_up = 45.0f;
    ColorPairEntry_Instance* pair = NewColorPairEntry();
    pair->amount = 0.5f;
    pair->secondColor->g = 64;
    List_Add<ManagedObjectHeader*>(world->extraList, pair);
    world->ignore_shadows = 1;
    world->override_music = 1;
    world->music_id = Text("Theme2");
    world->skybox->name = Text("NightSky");
    world->secondaryAsset->name = Text("Moon");
    world->showBaseObject = 0;
    world->useAlternateBase = 1;
    world->showSecondObject = 0;
    world->ambientSpawns = 0;
    world->ambientSpawnsAlways = 1;
    world->ambientSpawnChance = 0.25f;
    WorldObjectDef_Instance* gate = NewWorldObjectDef("Gate");
    gate->primitive_id = Text("Arch");
    gate->material->name = Text("Stone");
    gate->material_overrides_children = 1;
    gate->EventName = Text("Level1");
    gate->name = Text("The gate");
    gate->no_collision = 1;
    gate->position->x = 1.5f;
    gate->rotation->y = 30.0f;
    gate->scale->z = 2.0f;
    ChildPlacement_Instance* child = NewChildPlacement("Post");
    child->event_delay = 0.5f;
    child->position->y = 4.0f;
    List_Add<ManagedObjectHeader*>(gate->children, child);
    List_Add<ManagedObjectHeader*>(world->objects, gate);
    List_Add<ManagedObjectHeader*>(world->objects, NewWorldObjectDef("Post"));
    StepEvent_AddChild(world->steps->root, StepTree());
    world->craft->max_speed = 720.0f;
    world->craft->cameraOffset->y = 5.0f;
    PatternData_Instance* pattern = NewPatternData();
    pattern->mMinStage = 2;
    pattern->mMaxStage = 5;
    pattern->NextPattern = 3;
    pattern->StageFrequency = 0.5f;
    List_Add<ManagedObjectHeader*>(pattern->cells, NewPatternCell(133, 0));
    List_Add<ManagedObjectHeader*>(pattern->cells, NewPatternCell(4095, 1));
    List_Add<ManagedObjectHeader*>(world->patterns->items, pattern);
    List_Add<ManagedObjectHeader*>(world->patterns->items, NewPatternData());
    return NewWorldDocument(world);
}

std::string StartTag(const std::string& xml, const std::string& element)
{
    const std::string open = "<" + element;
    size_t at = 0;
    while ((at = xml.find(open, at)) != std::string::npos)
    {
        const char next = xml[at + open.size()];
        if (next == ' ' || next == '>' || next == '/')
            return xml.substr(at, xml.find('>', at) - at + 1);
        at += open.size();
    }
    return std::string();
}

std::vector<std::string> AttributeNames(const std::string& tag)
{
    std::vector<std::string> names;
    size_t at = tag.find(' ');
    while (at != std::string::npos)
    {
        const size_t equals = tag.find('=', at);
        if (equals == std::string::npos)
            break;
        names.push_back(tag.substr(at + 1, equals - at - 1));
        const size_t close = tag.find('"', tag.find('"', equals) + 1);
        at = tag.find(' ', close);
    }
    return names;
}

std::string AttributeValue(const std::string& tag, const std::string& name)
{
    const std::string key = " " + name + "=\"";
    const size_t at = tag.find(key);
    if (at == std::string::npos)
        return "<absent>";
    const size_t start = at + key.size();
    return tag.substr(start, tag.find('"', start) - start);
}
