#include "Game/World/PatternSet.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"

ManagedClassRecord PatternSet_Class;

namespace
{
    ManagedClassRecord* s_PatternList;

    void PatternSet_ctor(PatternSet_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->items = static_cast<ManagedList*>(CreateInstanceOfClass(s_PatternList));
    }

    MethodRecord s_Ctor = MakeMethod<&PatternSet_ctor>(".ctor");
}

PatternSet_Instance* NewPatternSet()
{
    auto* set = static_cast<PatternSet_Instance*>(NewManagedObject(&PatternSet_Class));
    PatternSet_ctor(set, nullptr);
    return set;
}

ManagedClassRecord* PatternDataListClass() { return s_PatternList; }

void DefinePatternSetClass(ManagedImage* image)
{
    s_PatternList = WidgetKit::ListClassOf(&PatternData_Class);
    ManagedClassBuilder(image, PatternSet_Class, "", WorldXml::kPatternSet, &::Object_Class, sizeof(PatternSet_Instance))
        .Field(WorldXml::kItems, offsetof(PatternSet_Instance, items), kTypeGenericInst, s_PatternList)
        .Method(s_Ctor);
    XmlRecord(PatternSet_Class).Element(WorldXml::kItems);
}
