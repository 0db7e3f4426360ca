#include "Game/World/PatternData.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"

ManagedClassRecord PatternData_Class;

namespace
{
    ManagedClassRecord* s_CellList;

    void PatternData_ctor(PatternData_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->cells = static_cast<ManagedList*>(CreateInstanceOfClass(s_CellList));
        self->mMinStage = 0;
        self->mMaxStage = -1;
        self->NextPattern = -1;
        self->StageFrequency = 1.0f;
        self->occupancy = NewManagedArray(ArrayClassOf(&::Int32_Class), kPatternCellCount);
    }

    void PatternData_cctor(void*, const MethodRecord*)
    {
        PatternData_Statics* statics = WidgetKit::StaticsOf<PatternData_Statics>(PatternData_Class);
        statics->columns = kPatternColumns;
        statics->cellCount = kPatternCellCount;
    }

    MethodRecord s_Cctor = MakeMethod<&PatternData_cctor>(".cctor", kMethodStatic);
    MethodRecord s_Methods[] = {
        MakeMethod<&PatternData_ctor>(".ctor"),
        MakeMethod<&PatternData_GetNextPattern>("GetNextPattern", 0, &::Int32_Class),
    };
}

PatternData_Instance* NewPatternData()
{
    auto* pattern = static_cast<PatternData_Instance*>(NewManagedObject(&PatternData_Class));
    PatternData_ctor(pattern, nullptr);
    return pattern;
}

ManagedClassRecord* PatternCellListClass() { return s_CellList; }

int32_t PatternData_GetNextPattern(PatternData_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->NextPattern - 1;
}

void DefinePatternDataClass(ManagedImage* image)
{
    using T = PatternData_Instance;
    using S = PatternData_Statics;
    using namespace WorldXml;
    s_CellList = WidgetKit::ListClassOf(&PatternCell_Class);
    ManagedClassRecord* intArray = ArrayClassOf(&::Int32_Class);
    ManagedClassBuilder builder(image, PatternData_Class, "", kPatternData, &::Object_Class, sizeof(T));
    builder.Field(kCells, offsetof(T, cells), kTypeGenericInst, s_CellList)
        .Field(kMinStage, offsetof(T, mMinStage), kTypeI4, &::Int32_Class)
        .Field(kMaxStage, offsetof(T, mMaxStage), kTypeI4, &::Int32_Class)
        .Field(kNextPattern, offsetof(T, NextPattern), kTypeI4, &::Int32_Class)
        .Field(kStageFrequency, offsetof(T, StageFrequency), kTypeR4, &::Single_Class)
        .Field("occupancy", offsetof(T, occupancy), kTypeSzArray, intArray)
        .Field("definitionCounts", offsetof(T, definitionCounts), kTypeSzArray, intArray)
        .StaticField("kColumns", offsetof(S, columns), kTypeI4, &::Int32_Class)
        .StaticField("kCellCount", offsetof(S, cellCount), kTypeI4, &::Int32_Class)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    XmlRecord(PatternData_Class)
        .Element(kCells)
        .Attribute(kMinStage)
        .Attribute(kMaxStage)
        .Attribute(kNextPattern)
        .Attribute(kStageFrequency);
}
