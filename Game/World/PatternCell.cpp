#include "Game/World/PatternCell.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"

ManagedClassRecord PatternCell_Class;

namespace
{
    void PatternCell_ctor(PatternCell_Instance* self, const MethodRecord*) { NullCheck(self); }
    void PatternCell_ctor_Values(PatternCell_Instance* self, int32_t index, int32_t objectIndex, const MethodRecord*)
    {
        NullCheck(self);
        self->index = index;
        self->objectIndex = objectIndex;
    }

    ManagedClassRecord* const s_TwoInts[] = {&::Int32_Class, &::Int32_Class};
    MethodRecord s_Methods[] = {
        MakeMethod<&PatternCell_ctor>(".ctor"),
        WithParameterClasses(MakeMethod<&PatternCell_ctor_Values>(".ctor"), s_TwoInts),
    };
}

PatternCell_Instance* NewPatternCell(int32_t index, int32_t objectIndex)
{
    auto* cell = static_cast<PatternCell_Instance*>(NewManagedObject(&PatternCell_Class));
    PatternCell_ctor_Values(cell, index, objectIndex, nullptr);
    return cell;
}

void DefinePatternCellClass(ManagedImage* image)
{
    using T = PatternCell_Instance;
    ManagedClassBuilder builder(image, PatternCell_Class, "", WorldXml::kPatternCell, &::Object_Class, sizeof(T));
    builder.Field("index", offsetof(T, index), kTypeI4, &::Int32_Class)
        .Field("objectIndex", offsetof(T, objectIndex), kTypeI4, &::Int32_Class)
        .Field("merged", offsetof(T, merged), kTypeBoolean, &::Boolean_Class);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    XmlRecord(PatternCell_Class).Attribute("index", WorldXml::kLoc).Attribute("objectIndex", WorldXml::kClass);
}
