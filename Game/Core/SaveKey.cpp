#include "Game/Core/SaveKey.h"

ManagedClassRecord SaveKey_Class;
ManagedClassRecord SaveValueType_Class;
ManagedClassRecord SaveMergeRule_Class;

namespace
{
    const ManagedEnumMember kValueTypes[] = {{"Int32", kSaveValueInt32}, {"Int64", kSaveValueInt64}, {"Text", kSaveValueText}, {"Single", kSaveValueSingle}};
    const ManagedEnumMember kMergeRules[] = {{"KeepLocal", kSaveMergeKeepLocal}, {"Smaller", kSaveMergeSmaller}, {"Larger", kSaveMergeLarger}};

    ManagedClassRecord* const s_CtorParameters[] = {&::String_Class, &SaveValueType_Class, &::Object_Class, &SaveMergeRule_Class};
    MethodRecord s_Ctor = WithParameterClasses(MakeMethod<&SaveKey_ctor>(".ctor"), s_CtorParameters);
}

void SaveKey_ctor(SaveKey_Instance* self, ManagedString* keyName, int32_t valueType, ManagedObjectHeader* defaultValue, int32_t mergeRule,
                  const MethodRecord*)
{
    NullCheck(self);
    self->keyName = keyName;
    self->valueType = valueType;
    self->defaultValue = defaultValue;
    self->mergeRule = mergeRule;
}

SaveKey_Instance* NewSaveKey(const char* keyName, int32_t valueType, ManagedObjectHeader* defaultValue, int32_t mergeRule)
{
    auto* key = static_cast<SaveKey_Instance*>(NewManagedObject(&SaveKey_Class));
    SaveKey_ctor(key, Game::Text(keyName), valueType, defaultValue, mergeRule, nullptr);
    return key;
}

ManagedClassRecord* SaveValueClass(int32_t valueType)
{
    switch (valueType)
    {
        case kSaveValueInt32: return &::Int32_Class;
        case kSaveValueInt64: return &::Int64_Class;
        case kSaveValueText: return &::String_Class;
        case kSaveValueSingle: return &::Single_Class;
        default: return nullptr;
    }
}

void DefineSaveKeyClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, SaveValueType_Class, "", "SaveValueType", &::Enum_Class, 0).Enum(&::Int32_Class).EnumMembers(kValueTypes);
    ManagedClassBuilder(image, SaveMergeRule_Class, "", "SaveMergeRule", &::Enum_Class, 0).Enum(&::Int32_Class).EnumMembers(kMergeRules);
    using T = SaveKey_Instance;
    ManagedClassBuilder(image, SaveKey_Class, "", "SaveKey", &::Object_Class, sizeof(T))
        .Field("keyName", offsetof(T, keyName), kTypeString, &::String_Class)
        .Field("valueType", offsetof(T, valueType), kTypeValueType, &SaveValueType_Class)
        .Field("defaultValue", offsetof(T, defaultValue), kTypeObject, &::Object_Class)
        .Field("mergeRule", offsetof(T, mergeRule), kTypeValueType, &SaveMergeRule_Class)
        .Method(s_Ctor);
}
