// Records of the XML serializer tests, as compiled script code defines them: a save entry (a key
// and an object value) and a small world document with attributes, lists, omitted defaults, an
// enumeration and a step tree of derived records.
#pragma once
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"

namespace XmlTestRecords
{
    struct SaveEntry : ManagedObjectHeader
    {
        ManagedString* key;
        ManagedObjectHeader* value;
    };

    struct Vector3Data : ManagedObjectHeader
    {
        float x, y, z;
    };

    struct ColorData : ManagedObjectHeader
    {
        int32_t r, g, b, a;
    };

    struct ChildPlacement : ManagedObjectHeader
    {
        ManagedString* id;
        Vector3Data* position;
        float event_delay;
        ManagedObjectHeader* definition;  // not stored
    };

    struct WorldObjectDef : ManagedObjectHeader
    {
        ManagedString* id;
        ManagedBool material_overrides_children;
        ManagedString* name;
        ManagedList* children;
        Vector3Data* position;
    };

    struct PatternCell : ManagedObjectHeader
    {
        int32_t index;
        int32_t objectIndex;
        ManagedBool merged;  // not stored
    };

    enum RepeatCondition : int32_t
    {
        RepeatCondition_Always = 0,
        RepeatCondition_Count = 1,
        RepeatCondition_Time = 2
    };

    struct Step : ManagedObjectHeader
    {
        ManagedString* eventID;
    };

    struct StepEvent : Step
    {
        int32_t repeat_condition;
        ManagedBool repeat;
        ManagedList* children;  // List<Step>
    };

    struct WaitStep : Step
    {
        float seconds;
    };

    struct StepTypes : ManagedObjectHeader
    {
        StepEvent* root;
    };

    struct WorldData : ManagedObjectHeader
    {
        float world_version;
        ManagedString* world_name;
        ManagedString* share_id;
        ManagedString* music_id;
        ColorData* skyColor;
        ManagedBool showBaseObject;
        ManagedList* objects;  // List<WorldObjectDef>
        ManagedList* cells;    // List<PatternCell>
        StepTypes* steps;
        ManagedBool prepared;  // not stored
    };

    struct WorldDocument : ManagedObjectHeader
    {
        WorldData* world;
    };

    extern ManagedClassRecord SaveEntry_Class;
    extern ManagedClassRecord Vector3Data_Class;
    extern ManagedClassRecord ColorData_Class;
    extern ManagedClassRecord ChildPlacement_Class;
    extern ManagedClassRecord WorldObjectDef_Class;
    extern ManagedClassRecord PatternCell_Class;
    extern ManagedClassRecord RepeatCondition_Class;
    extern ManagedClassRecord Step_Class;
    extern ManagedClassRecord StepEvent_Class;
    extern ManagedClassRecord WaitStep_Class;
    extern ManagedClassRecord StepTypes_Class;
    extern ManagedClassRecord WorldData_Class;
    extern ManagedClassRecord WorldDocument_Class;

    // The generic instances the records use (made when the image is defined).
    ManagedClassRecord* SaveEntryListClass();
    ManagedClassRecord* StepListClass();

    // A new object through its parameterless constructor (the defaults above).
    template<class T>
    T* New(ManagedClassRecord& klass)
    {
        return static_cast<T*>(CreateInstanceOfClass(&klass));
    }
}
