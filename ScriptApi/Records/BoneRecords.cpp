#include "ScriptApi/Records/BoneRecords.h"
#include <cstring>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

namespace VexelEngine
{
    ManagedClassRecord HumanBoneLimit_Class;
    ManagedClassRecord HumanBone_Class;
    ManagedClassRecord SkeletonBone_Class;

    ManagedString* HumanBone_get_boneName(HumanBone* self, const MethodRecord*) { return self->m_BoneName; }
    void HumanBone_set_boneName(HumanBone* self, ManagedString* value, const MethodRecord*) { self->m_BoneName = value; }
    ManagedString* HumanBone_get_humanName(HumanBone* self, const MethodRecord*) { return self->m_HumanName; }
    void HumanBone_set_humanName(HumanBone* self, ManagedString* value, const MethodRecord*) { self->m_HumanName = value; }

    void HumanBoneLimit_MarshalToNative(const HumanBoneLimit* managed, HumanBoneLimit* native)
    {
        native->m_Min = managed->m_Min;
        native->m_Max = managed->m_Max;
        native->m_Center = managed->m_Center;
        native->m_AxisLength = managed->m_AxisLength;
        native->m_UseDefaultValues = managed->m_UseDefaultValues;
    }

    void HumanBoneLimit_MarshalFromNative(const HumanBoneLimit* native, HumanBoneLimit* managed)
    {
        HumanBoneLimit_MarshalToNative(native, managed);
    }

    void HumanBoneLimit_MarshalCleanup(HumanBoneLimit*) {}

    void HumanBone_MarshalToNative(const HumanBone* managed, HumanBone_Native* native)
    {
        native->boneName = StringToUtf8(managed->m_BoneName);
        native->humanName = StringToUtf8(managed->m_HumanName);
        HumanBoneLimit_MarshalToNative(&managed->limit, &native->limit);
    }

    void HumanBone_MarshalFromNative(const HumanBone_Native* native, HumanBone* managed)
    {
        managed->m_BoneName = StringFromUtf8(native->boneName);
        managed->m_HumanName = StringFromUtf8(native->humanName);
        HumanBoneLimit_MarshalFromNative(&native->limit, &managed->limit);
    }

    void HumanBone_MarshalCleanup(HumanBone_Native* native)
    {
        FreeNative(native->boneName);
        native->boneName = nullptr;
        FreeNative(native->humanName);
        native->humanName = nullptr;
    }

    void SkeletonBone_MarshalToNative(const SkeletonBone* managed, SkeletonBone_Native* native)
    {
        native->name = StringToUtf8(managed->name);
        native->position = managed->position;
        std::memcpy(native->rotation, &managed->rotation, sizeof(native->rotation));
        native->scale = managed->scale;
        native->transformModified = managed->transformModified;
    }

    void SkeletonBone_MarshalFromNative(const SkeletonBone_Native* native, SkeletonBone* managed)
    {
        managed->name = StringFromUtf8(native->name);
        managed->position = native->position;
        std::memcpy(&managed->rotation, native->rotation, sizeof(native->rotation));
        managed->scale = native->scale;
        managed->transformModified = native->transformModified;
    }

    void SkeletonBone_MarshalCleanup(SkeletonBone_Native* native)
    {
        FreeNative(native->name);
        native->name = nullptr;
    }

    namespace
    {
        constexpr uint32_t kBoxed = sizeof(ManagedObjectHeader);
        ManagedClassRecord* const s_StringParameter[] = {&::String_Class};
        MethodRecord s_GetBoneName = MakeMethod<&HumanBone_get_boneName>("get_boneName", 0, &::String_Class);
        MethodRecord s_SetBoneName = WithParameterClasses(MakeMethod<&HumanBone_set_boneName>("set_boneName"), s_StringParameter);
        MethodRecord s_GetHumanName = MakeMethod<&HumanBone_get_humanName>("get_humanName", 0, &::String_Class);
        MethodRecord s_SetHumanName = WithParameterClasses(MakeMethod<&HumanBone_set_humanName>("set_humanName"), s_StringParameter);
    }

    void DefineBoneRecordClasses(ManagedImage* image)
    {
        const char* ns = "VexelEngine";
        ManagedClassBuilder(image, HumanBoneLimit_Class, ns, "HumanBoneLimit", &::ValueType_Class, 0)
            .ValueType(sizeof(HumanBoneLimit), alignof(HumanBoneLimit))
            .Field("m_Min", kBoxed + offsetof(HumanBoneLimit, m_Min), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
            .Field("m_Max", kBoxed + offsetof(HumanBoneLimit, m_Max), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
            .Field("m_Center", kBoxed + offsetof(HumanBoneLimit, m_Center), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
            .Field("m_AxisLength", kBoxed + offsetof(HumanBoneLimit, m_AxisLength), kTypeR4, &::Single_Class, kFieldAttrPrivate)
            .Field("m_UseDefaultValues", kBoxed + offsetof(HumanBoneLimit, m_UseDefaultValues), kTypeI4, &::Int32_Class, kFieldAttrPrivate);
        ManagedClassBuilder(image, HumanBone_Class, ns, "HumanBone", &::ValueType_Class, 0)
            .ValueType(sizeof(HumanBone), alignof(HumanBone))
            .Field("m_BoneName", kBoxed + offsetof(HumanBone, m_BoneName), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("m_HumanName", kBoxed + offsetof(HumanBone, m_HumanName), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("limit", kBoxed + offsetof(HumanBone, limit), kTypeValueType, &HumanBoneLimit_Class)
            .Method(s_GetBoneName)
            .Method(s_SetBoneName)
            .Method(s_GetHumanName)
            .Method(s_SetHumanName);
        ManagedClassBuilder(image, SkeletonBone_Class, ns, "SkeletonBone", &::ValueType_Class, 0)
            .ValueType(sizeof(SkeletonBone), alignof(SkeletonBone))
            .Field("name", kBoxed + offsetof(SkeletonBone, name), kTypeString, &::String_Class)
            .Field("position", kBoxed + offsetof(SkeletonBone, position), kTypeValueType, &Vector3_Class)
            .Field("rotation", kBoxed + offsetof(SkeletonBone, rotation), kTypeValueType, &Quaternion_Class)
            .Field("scale", kBoxed + offsetof(SkeletonBone, scale), kTypeValueType, &Vector3_Class)
            .Field("transformModified", kBoxed + offsetof(SkeletonBone, transformModified), kTypeI4, &::Int32_Class);
    }
}
