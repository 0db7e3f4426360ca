// The humanoid and skeleton bone records the animation module exchanges with scripts:
// VexelEngine.HumanBone (two names and a HumanBoneLimit), VexelEngine.HumanBoneLimit and
// VexelEngine.SkeletonBone (name and the bone's transform). Value types; their marshaling stubs copy
// field by field, names as UTF-8 copies. What the limits and flags mean is the animation module's.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"

namespace VexelEngine
{
    struct HumanBoneLimit
    {
        Vector3 m_Min;
        Vector3 m_Max;
        Vector3 m_Center;
        float m_AxisLength;
        int32_t m_UseDefaultValues;
    };
    static_assert(sizeof(HumanBoneLimit) == 44);

    struct HumanBone
    {
        ManagedString* m_BoneName;
        ManagedString* m_HumanName;
        HumanBoneLimit limit;
    };
    static_assert(offsetof(HumanBone, limit) == 16);

    struct SkeletonBone
    {
        ManagedString* name;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        int32_t transformModified;
    };
    static_assert(offsetof(SkeletonBone, rotation) == 20 && offsetof(SkeletonBone, transformModified) == 48);

    struct HumanBone_Native
    {
        char* boneName;
        char* humanName;
        HumanBoneLimit limit;
    };

    struct SkeletonBone_Native
    {
        char* name;
        Vector3 position;
        uint8_t rotation[16];  // the quaternion's raw bytes
        Vector3 scale;
        int32_t transformModified;
    };

    extern ManagedClassRecord HumanBoneLimit_Class;
    extern ManagedClassRecord HumanBone_Class;
    extern ManagedClassRecord SkeletonBone_Class;

    // HumanBone's accessors of its two names; the receiver is the value's address.
    ManagedString* HumanBone_get_boneName(HumanBone* self, const MethodRecord* method);
    void HumanBone_set_boneName(HumanBone* self, ManagedString* value, const MethodRecord* method);
    ManagedString* HumanBone_get_humanName(HumanBone* self, const MethodRecord* method);
    void HumanBone_set_humanName(HumanBone* self, ManagedString* value, const MethodRecord* method);

    void HumanBoneLimit_MarshalToNative(const HumanBoneLimit* managed, HumanBoneLimit* native);
    void HumanBoneLimit_MarshalFromNative(const HumanBoneLimit* native, HumanBoneLimit* managed);
    void HumanBoneLimit_MarshalCleanup(HumanBoneLimit* native);
    void HumanBone_MarshalToNative(const HumanBone* managed, HumanBone_Native* native);
    void HumanBone_MarshalFromNative(const HumanBone_Native* native, HumanBone* managed);
    // Frees both names and nulls them.
    void HumanBone_MarshalCleanup(HumanBone_Native* native);
    void SkeletonBone_MarshalToNative(const SkeletonBone* managed, SkeletonBone_Native* native);
    void SkeletonBone_MarshalFromNative(const SkeletonBone_Native* native, SkeletonBone* managed);
    void SkeletonBone_MarshalCleanup(SkeletonBone_Native* native);

    void DefineBoneRecordClasses(ManagedImage* image);
}
