#include "tests/Platform/ManagedRuntime/ClassLibrary/XmlTestRecords.h"
#include <array>
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

namespace XmlTestRecords
{
    ManagedClassRecord SaveEntry_Class;
    ManagedClassRecord Vector3Data_Class;
    ManagedClassRecord ColorData_Class;
    ManagedClassRecord ChildPlacement_Class;
    ManagedClassRecord WorldObjectDef_Class;
    ManagedClassRecord PatternCell_Class;
    ManagedClassRecord RepeatCondition_Class;
    ManagedClassRecord Step_Class;
    ManagedClassRecord StepEvent_Class;
    ManagedClassRecord WaitStep_Class;
    ManagedClassRecord StepTypes_Class;
    ManagedClassRecord WorldData_Class;
    ManagedClassRecord WorldDocument_Class;

    namespace
    {
        ManagedClassRecord* s_SaveEntryList;
        ManagedClassRecord* s_StepList;
        ManagedClassRecord* s_ObjectList;
        ManagedClassRecord* s_ChildList;
        ManagedClassRecord* s_CellList;

        ManagedList* NewList(ManagedClassRecord* listClass) { return static_cast<ManagedList*>(CreateInstanceOfClass(listClass)); }

        void ChildPlacement_ctor(ChildPlacement* self, const MethodRecord*)
        {
            self->id = StringFromUtf8("empty");
            self->position = New<Vector3Data>(Vector3Data_Class);
        }
        void WorldObjectDef_ctor(WorldObjectDef* self, const MethodRecord*)
        {
            self->id = StringFromUtf8("");
            self->children = NewList(s_ChildList);
            self->position = New<Vector3Data>(Vector3Data_Class);
        }
        void StepEvent_ctor(StepEvent* self, const MethodRecord*) { self->children = NewList(s_StepList); }
        void StepTypes_ctor(StepTypes* self, const MethodRecord*) { self->root = New<StepEvent>(StepEvent_Class); }
        void WorldData_ctor(WorldData* self, const MethodRecord*)
        {
            self->world_version = 1.01f;
            self->world_name = StringFromUtf8("Untitled");
            self->share_id = StringFromUtf8("");
            self->skyColor = New<ColorData>(ColorData_Class);
            self->skyColor->r = self->skyColor->g = self->skyColor->b = 127;
            self->skyColor->a = 255;
            self->showBaseObject = 1;
            self->objects = NewList(s_ObjectList);
            self->cells = NewList(s_CellList);
            self->steps = New<StepTypes>(StepTypes_Class);
        }

        MethodRecord s_ChildPlacementCtor = MakeMethod<&ChildPlacement_ctor>(".ctor");
        MethodRecord s_WorldObjectDefCtor = MakeMethod<&WorldObjectDef_ctor>(".ctor");
        MethodRecord s_StepEventCtor = MakeMethod<&StepEvent_ctor>(".ctor");
        MethodRecord s_StepTypesCtor = MakeMethod<&StepTypes_ctor>(".ctor");
        MethodRecord s_WorldDataCtor = MakeMethod<&WorldData_ctor>(".ctor");

        const ManagedEnumMember kRepeatConditions[] = {{"Always", 0}, {"Count", 1}, {"Time", 2}};

        ManagedClassRecord* ListOf(ManagedClassRecord* item) { return MakeGenericClass(&List_Class, std::array<ManagedClassRecord*, 1>{item}.data(), 1); }

        void DefineClasses(ManagedImage* image)
        {
            const char* ns = "XmlTests";
            const uint16_t kPublic = kFieldAttrPublic;
            ManagedClassBuilder(image, SaveEntry_Class, ns, "SaveEntry", &Object_Class, sizeof(SaveEntry))
                .Field("key", offsetof(SaveEntry, key), kTypeString, &String_Class, kPublic)
                .Field("value", offsetof(SaveEntry, value), kTypeObject, &Object_Class, kPublic);
            ManagedClassBuilder(image, Vector3Data_Class, ns, "Vector3Data", &Object_Class, sizeof(Vector3Data))
                .Field("x", offsetof(Vector3Data, x), kTypeR4, &Single_Class, kPublic)
                .Field("y", offsetof(Vector3Data, y), kTypeR4, &Single_Class, kPublic)
                .Field("z", offsetof(Vector3Data, z), kTypeR4, &Single_Class, kPublic);
            ManagedClassBuilder(image, ColorData_Class, ns, "ColorData", &Object_Class, sizeof(ColorData))
                .Field("r", offsetof(ColorData, r), kTypeI4, &Int32_Class, kPublic)
                .Field("g", offsetof(ColorData, g), kTypeI4, &Int32_Class, kPublic)
                .Field("b", offsetof(ColorData, b), kTypeI4, &Int32_Class, kPublic)
                .Field("a", offsetof(ColorData, a), kTypeI4, &Int32_Class, kPublic);
            ManagedClassBuilder(image, ChildPlacement_Class, ns, "ChildPlacement", &Object_Class, sizeof(ChildPlacement))
                .Field("id", offsetof(ChildPlacement, id), kTypeString, &String_Class, kPublic)
                .Field("position", offsetof(ChildPlacement, position), kTypeClass, &Vector3Data_Class, kPublic)
                .Field("event_delay", offsetof(ChildPlacement, event_delay), kTypeR4, &Single_Class, kPublic)
                .Field("definition", offsetof(ChildPlacement, definition), kTypeObject, &Object_Class, kPublic)
                .Method(s_ChildPlacementCtor);
            s_ChildList = ListOf(&ChildPlacement_Class);
            ManagedClassBuilder(image, WorldObjectDef_Class, ns, "WorldObjectDef", &Object_Class, sizeof(WorldObjectDef))
                .Field("id", offsetof(WorldObjectDef, id), kTypeString, &String_Class, kPublic)
                .Field("material_overrides_children", offsetof(WorldObjectDef, material_overrides_children), kTypeBoolean, &Boolean_Class, kPublic)
                .Field("name", offsetof(WorldObjectDef, name), kTypeString, &String_Class, kPublic)
                .Field("children", offsetof(WorldObjectDef, children), kTypeGenericInst, s_ChildList, kPublic)
                .Field("position", offsetof(WorldObjectDef, position), kTypeClass, &Vector3Data_Class, kPublic)
                .Method(s_WorldObjectDefCtor);
            ManagedClassBuilder(image, PatternCell_Class, ns, "PatternCell", &Object_Class, sizeof(PatternCell))
                .Field("index", offsetof(PatternCell, index), kTypeI4, &Int32_Class, kPublic)
                .Field("objectIndex", offsetof(PatternCell, objectIndex), kTypeI4, &Int32_Class, kPublic)
                .Field("merged", offsetof(PatternCell, merged), kTypeBoolean, &Boolean_Class, kPublic);
            ManagedClassBuilder(image, RepeatCondition_Class, ns, "RepeatCondition", &Enum_Class, 0).Enum(&Int32_Class).EnumMembers(kRepeatConditions);
            ManagedClassBuilder(image, Step_Class, ns, "Step", &Object_Class, sizeof(Step))
                .Abstract()
                .Field("eventID", offsetof(Step, eventID), kTypeString, &String_Class, kPublic);
            s_StepList = ListOf(&Step_Class);
            ManagedClassBuilder(image, StepEvent_Class, ns, "StepEvent", &Step_Class, sizeof(StepEvent))
                .Field("repeat_condition", offsetof(StepEvent, repeat_condition), kTypeValueType, &RepeatCondition_Class, kPublic)
                .Field("repeat", offsetof(StepEvent, repeat), kTypeBoolean, &Boolean_Class, kPublic)
                .Field("children", offsetof(StepEvent, children), kTypeGenericInst, s_StepList, kPublic)
                .Method(s_StepEventCtor);
            ManagedClassBuilder(image, WaitStep_Class, ns, "WaitStep", &Step_Class, sizeof(WaitStep))
                .Field("seconds", offsetof(WaitStep, seconds), kTypeR4, &Single_Class, kPublic);
            ManagedClassBuilder(image, StepTypes_Class, ns, "StepTypes", &Object_Class, sizeof(StepTypes))
                .Field("root", offsetof(StepTypes, root), kTypeClass, &StepEvent_Class, kPublic)
                .Method(s_StepTypesCtor);
            s_ObjectList = ListOf(&WorldObjectDef_Class);
            s_CellList = ListOf(&PatternCell_Class);
            ManagedClassBuilder(image, WorldData_Class, ns, "WorldData", &Object_Class, sizeof(WorldData))
                .Field("world_version", offsetof(WorldData, world_version), kTypeR4, &Single_Class, kPublic)
                .Field("world_name", offsetof(WorldData, world_name), kTypeString, &String_Class, kPublic)
                .Field("share_id", offsetof(WorldData, share_id), kTypeString, &String_Class, kPublic)
                .Field("music_id", offsetof(WorldData, music_id), kTypeString, &String_Class, kPublic)
                .Field("skyColor", offsetof(WorldData, skyColor), kTypeClass, &ColorData_Class, kPublic)
                .Field("showBaseObject", offsetof(WorldData, showBaseObject), kTypeBoolean, &Boolean_Class, kPublic)
                .Field("objects", offsetof(WorldData, objects), kTypeGenericInst, s_ObjectList, kPublic)
                .Field("cells", offsetof(WorldData, cells), kTypeGenericInst, s_CellList, kPublic)
                .Field("steps", offsetof(WorldData, steps), kTypeClass, &StepTypes_Class, kPublic)
                .Field("prepared", offsetof(WorldData, prepared), kTypeBoolean, &Boolean_Class, kPublic)
                .Method(s_WorldDataCtor);
            ManagedClassBuilder(image, WorldDocument_Class, ns, "WorldDocument", &Object_Class, sizeof(WorldDocument))
                .Field("world", offsetof(WorldDocument, world), kTypeClass, &WorldData_Class, kPublic);
            s_SaveEntryList = ListOf(&SaveEntry_Class);

            // The XML form, declared once beside the classes. SaveEntry keeps the default form
            // (every public field a child element).
            XmlRecord(Vector3Data_Class).Attribute("x").Attribute("y").Attribute("z");
            XmlRecord(ColorData_Class).Attribute("r").Attribute("g").Attribute("b").Attribute("a");
            XmlRecord(ChildPlacement_Class).Attribute("id").Element("position").Attribute("event_delay").OmitWhenDefault();
            XmlRecord(WorldObjectDef_Class)
                .Attribute("id")
                .Attribute("material_overrides_children")
                .OmitWhenDefault()
                .Attribute("name")
                .Element("children")
                .Element("position");
            XmlRecord(PatternCell_Class).Attribute("index", "loc").Attribute("objectIndex", "class");
            // WaitStep is not included: serializers get it among their extra types.
            XmlRecord(Step_Class).Attribute("eventID").Include(&StepEvent_Class);
            XmlRecord(StepEvent_Class)
                .Attribute("repeat_condition")
                .OmitWhenDefault()
                .Attribute("repeat")
                .OmitWhenDefault()
                .Element("children");
            XmlRecord(WorldData_Class)
                .Attribute("world_version")
                .Attribute("world_name")
                .Attribute("share_id")
                .Attribute("music_id")
                .Element("skyColor")
                .Element("showBaseObject")
                .Element("objects")
                .Element("cells")
                .Element("steps");
        }

        ManagedImage s_Image = {"XmlTests.dll", &DefineClasses, nullptr, nullptr};
        const bool s_Registered = (RegisterManagedImage(&s_Image), true);
    }

    ManagedClassRecord* SaveEntryListClass() { return s_SaveEntryList; }
    ManagedClassRecord* StepListClass() { return s_StepList; }
}
