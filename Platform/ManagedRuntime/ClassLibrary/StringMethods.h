// System.String and System.Text.StringBuilder methods for compiled code.
#pragma once
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"

int32_t String_get_Length(ManagedString* self, const MethodRecord* method);
ManagedChar String_get_Chars(ManagedString* self, int32_t index, const MethodRecord* method);
ManagedBool String_Equals(ManagedString* self, ManagedObjectHeader* other, const MethodRecord* method);
int32_t String_GetHashCode(ManagedString* self, const MethodRecord* method);
ManagedString* String_ToString(ManagedString* self, const MethodRecord* method);
ManagedBool String_op_Equality(void*, ManagedString* a, ManagedString* b, const MethodRecord* method);
ManagedBool String_op_Inequality(void*, ManagedString* a, ManagedString* b, const MethodRecord* method);
ManagedBool String_IsNullOrEmpty(void*, ManagedString* value, const MethodRecord* method);
ManagedString* String_Concat(void*, ManagedString* a, ManagedString* b, const MethodRecord* method);
ManagedString* String_Concat3(void*, ManagedString* a, ManagedString* b, ManagedString* c, const MethodRecord* method);
// Substring(start, length); out-of-range arguments raise ArgumentOutOfRangeException.
ManagedString* String_Substring(ManagedString* self, int32_t start, int32_t length, const MethodRecord* method);
int32_t String_IndexOf(ManagedString* self, ManagedChar value, const MethodRecord* method);
ManagedBool String_StartsWith(ManagedString* self, ManagedString* value, const MethodRecord* method);
ManagedBool String_EndsWith(ManagedString* self, ManagedString* value, const MethodRecord* method);
ManagedBool String_Contains(ManagedString* self, ManagedString* value, const MethodRecord* method);
int32_t String_CompareOrdinal(void*, ManagedString* a, ManagedString* b, const MethodRecord* method);
ManagedString* String_get_Empty(void*, const MethodRecord* method);

void StringBuilder_ctor(ManagedStringBuilder* self, const MethodRecord* method);
ManagedStringBuilder* StringBuilder_Append(ManagedStringBuilder* self, ManagedString* value, const MethodRecord* method);
ManagedStringBuilder* StringBuilder_AppendChar(ManagedStringBuilder* self, ManagedChar value, const MethodRecord* method);
ManagedStringBuilder* StringBuilder_AppendInt32(ManagedStringBuilder* self, int32_t value, const MethodRecord* method);
int32_t StringBuilder_get_Length(ManagedStringBuilder* self, const MethodRecord* method);
void StringBuilder_Clear(ManagedStringBuilder* self, const MethodRecord* method);
ManagedString* StringBuilder_ToString(ManagedStringBuilder* self, const MethodRecord* method);
