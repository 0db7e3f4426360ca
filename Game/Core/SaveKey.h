// SaveKey: one registered key of the save store (its text, value type, default and merge rule),
// with the two code enumerations SaveValueType and SaveMergeRule.
#pragma once
#include "Game/GameScript.h"

enum SaveValueType : int32_t
{
    kSaveValueInt32 = 0,
    kSaveValueInt64 = 1,
    kSaveValueText = 2,
    kSaveValueSingle = 3,
};

// Used by SaveData::Merge when both copies hold a value; codes 3 and above keep the local value.
enum SaveMergeRule : int32_t
{
    kSaveMergeKeepLocal = 0,
    kSaveMergeSmaller = 1,
    kSaveMergeLarger = 2,
};

struct SaveKey_Instance : ManagedObjectHeader
{
    ManagedString* keyName;
    int32_t valueType;                  // SaveValueType
    ManagedObjectHeader* defaultValue;  // a boxed value of the key's type, or null
    int32_t mergeRule;                  // SaveMergeRule
};

extern ManagedClassRecord SaveKey_Class;
extern ManagedClassRecord SaveValueType_Class;
extern ManagedClassRecord SaveMergeRule_Class;

void SaveKey_ctor(SaveKey_Instance* self, ManagedString* keyName, int32_t valueType, ManagedObjectHeader* defaultValue, int32_t mergeRule,
                  const MethodRecord* method);
SaveKey_Instance* NewSaveKey(const char* keyName, int32_t valueType, ManagedObjectHeader* defaultValue, int32_t mergeRule);

// The class a stored value of the type has (Int32, Int64, String, Single), or null for another code.
ManagedClassRecord* SaveValueClass(int32_t valueType);

void DefineSaveKeyClasses(ManagedImage* image);
