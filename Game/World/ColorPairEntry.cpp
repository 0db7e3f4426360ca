#include "Game/World/ColorPairEntry.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"

ManagedClassRecord ColorPairEntry_Class;

namespace
{
    void ColorPairEntry_ctor(ColorPairEntry_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->firstColor = NewColorData(127, 127, 127, 255);
        self->secondColor = NewColorData(0, 0, 0, 0);
    }

    MethodRecord s_Ctor = MakeMethod<&ColorPairEntry_ctor>(".ctor");
}

ColorPairEntry_Instance* NewColorPairEntry()
{
    auto* entry = static_cast<ColorPairEntry_Instance*>(NewManagedObject(&ColorPairEntry_Class));
    ColorPairEntry_ctor(entry, nullptr);
    return entry;
}

void DefineColorPairEntryClass(ManagedImage* image)
{
    using T = ColorPairEntry_Instance;
    ManagedClassBuilder(image, ColorPairEntry_Class, "", WorldXml::kColorPairEntry, &::Object_Class, sizeof(T))
        .Field(WorldXml::kAmount, offsetof(T, amount), kTypeR4, &::Single_Class)
        .Field(WorldXml::kFirstColor, offsetof(T, firstColor), kTypeClass, &ColorData_Class)
        .Field(WorldXml::kSecondColor, offsetof(T, secondColor), kTypeClass, &ColorData_Class)
        .Method(s_Ctor);
    XmlRecord(ColorPairEntry_Class).Element(WorldXml::kAmount).Element(WorldXml::kFirstColor).Element(WorldXml::kSecondColor);
}
