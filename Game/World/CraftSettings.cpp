#include "Game/World/CraftSettings.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"

ManagedClassRecord CraftSettings_Class;

namespace
{
    void CraftSettings_ctor(CraftSettings_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->max_speed = kCraftDefaultMaxSpeed;
        self->acceleration = 75.0f;
        self->strafe_acceleration = 475.0f;
        self->strafe_max_speed = kCraftDefaultStrafeMaxSpeed;
        self->strafe_friction = 2.0f;
        self->player_scale = kCraftDefaultPlayerScale;
        self->float_height = 2.6f;
        self->speed_increase_per_region = 0.05f;
        self->cameraOffset = NewVector3Data(0.0f, 3.157f, -15.66234f);
        self->cameraAngles = NewVector3Data(1.644791f, 0.0f, 0.0f);
    }

    MethodRecord s_Ctor = MakeMethod<&CraftSettings_ctor>(".ctor");
}

CraftSettings_Instance* NewCraftSettings()
{
    auto* settings = static_cast<CraftSettings_Instance*>(NewManagedObject(&CraftSettings_Class));
    CraftSettings_ctor(settings, nullptr);
    return settings;
}

void DefineCraftSettingsClass(ManagedImage* image)
{
    using T = CraftSettings_Instance;
    using namespace WorldXml;
    ManagedClassBuilder(image, CraftSettings_Class, "", kCraftSettings, &::Object_Class, sizeof(T))
        .Field(kMaxSpeed, offsetof(T, max_speed), kTypeR4, &::Single_Class)
        .Field(kAcceleration, offsetof(T, acceleration), kTypeR4, &::Single_Class)
        .Field(kStrafeAcceleration, offsetof(T, strafe_acceleration), kTypeR4, &::Single_Class)
        .Field(kStrafeMaxSpeed, offsetof(T, strafe_max_speed), kTypeR4, &::Single_Class)
        .Field(kStrafeFriction, offsetof(T, strafe_friction), kTypeR4, &::Single_Class)
        .Field(kPlayerScale, offsetof(T, player_scale), kTypeR4, &::Single_Class)
        .Field(kFloatHeight, offsetof(T, float_height), kTypeR4, &::Single_Class)
        .Field(kSpeedIncreasePerRegion, offsetof(T, speed_increase_per_region), kTypeR4, &::Single_Class)
        .Field(kCameraOffset, offsetof(T, cameraOffset), kTypeClass, &Vector3Data_Class)
        .Field(kCameraAngles, offsetof(T, cameraAngles), kTypeClass, &Vector3Data_Class)
        .Method(s_Ctor);
    XmlRecord(CraftSettings_Class)
        .Attribute(kMaxSpeed)
        .Attribute(kAcceleration)
        .Attribute(kStrafeAcceleration)
        .Attribute(kStrafeMaxSpeed)
        .Attribute(kStrafeFriction)
        .Attribute(kPlayerScale)
        .Attribute(kFloatHeight)
        .Attribute(kSpeedIncreasePerRegion)
        .Element(kCameraOffset)
        .Element(kCameraAngles);
}
