#include "Game/Core/ColorOverride.h"
#include "Game/World/StoredRecord.h"

ManagedClassRecord ColorOverride_Class;

namespace
{
    void ColorOverride_ctor(ColorOverride_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->suncolor = NewColorData(0, 0, 0, 255);
        self->skycolor = NewColorData(0, 0, 0, 255);
        self->ambientcolor = NewColorData(0, 0, 0, 255);
        self->screencolor = NewColorData(0, 0, 0, 0);
        self->intensity = 0.25f;
        self->blendweight = 1.0f;
        self->blendintime = 0.5f;
        self->blendouttime = 0.5f;
        self->priority = 1;
        self->tag = String_get_Empty(nullptr, nullptr);
    }

    MethodRecord s_Ctor = MakeMethod<&ColorOverride_ctor>(".ctor");
}

ColorOverride_Instance* NewColorOverride()
{
    auto* record = static_cast<ColorOverride_Instance*>(NewManagedObject(&ColorOverride_Class));
    ColorOverride_ctor(record, nullptr);
    return record;
}

void DefineColorOverrideClass(ManagedImage* image)
{
    using T = ColorOverride_Instance;
    ManagedClassRecord* color = &ColorData_Class;
    DefineStoredRecord(image, ColorOverride_Class, "ColorOverride", &::Object_Class, sizeof(T),
                       {{"override_suncolor", offsetof(T, override_suncolor), kTypeBoolean, &::Boolean_Class, kStoredAttribute},
                        {"suncolor", offsetof(T, suncolor), kTypeClass, color, kStoredElement},
                        {"override_skycolor", offsetof(T, override_skycolor), kTypeBoolean, &::Boolean_Class, kStoredAttribute},
                        {"skycolor", offsetof(T, skycolor), kTypeClass, color, kStoredElement},
                        {"override_ambientcolor", offsetof(T, override_ambientcolor), kTypeBoolean, &::Boolean_Class, kStoredAttribute},
                        {"ambientcolor", offsetof(T, ambientcolor), kTypeClass, color, kStoredElement},
                        {"override_screencolor", offsetof(T, override_screencolor), kTypeBoolean, &::Boolean_Class, kStoredAttribute},
                        {"screencolor", offsetof(T, screencolor), kTypeClass, color, kStoredElement},
                        {"override_intensity", offsetof(T, override_intensity), kTypeBoolean, &::Boolean_Class, kStoredAttribute},
                        {"intensity", offsetof(T, intensity), kTypeR4, &::Single_Class, kStoredAttribute},
                        {"duration", offsetof(T, duration), kTypeR4, &::Single_Class, kStoredAttribute},
                        {"blendweight", offsetof(T, blendweight), kTypeR4, &::Single_Class, kStoredAttribute},
                        {"blendintime", offsetof(T, blendintime), kTypeR4, &::Single_Class, kStoredAttribute},
                        {"blendouttime", offsetof(T, blendouttime), kTypeR4, &::Single_Class, kStoredAttribute},
                        {"priority", offsetof(T, priority), kTypeI4, &::Int32_Class, kStoredAttribute},
                        {"tag", offsetof(T, tag), kTypeString, &::String_Class, kStoredAttribute}},
                       s_Ctor);
}
