#include "Platform/ManagedRuntime/ClassLibrary/Cryptography.h"
#include <cstring>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/Hash/Digest.h"

ManagedClassRecord HashAlgorithm_Class;
ManagedClassRecord MD5_Class;

ManagedObjectHeader* MD5_Create(void*, const MethodRecord*) { return NewManagedObject(&MD5_Class); }

ManagedArray* HashAlgorithm_ComputeHash(ManagedObjectHeader* self, ManagedArray* buffer, const MethodRecord* method)
{
    if (buffer == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: buffer"));
    return HashAlgorithm_ComputeHash_Range(self, buffer, 0, buffer->GetLength(), method);
}

ManagedArray* HashAlgorithm_ComputeHash_Range(ManagedObjectHeader* self, ManagedArray* buffer, int32_t offset, int32_t count, const MethodRecord*)
{
    NullCheck(self);
    if (buffer == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: buffer"));
    if (offset < 0 || count < 0 || offset > buffer->GetLength() - count)
        RaiseManagedException(GetArgumentException("Offset and length were out of bounds for the array."));
    uint8_t bytes[16];
    if (!MD5Digest(buffer->Data<uint8_t>() + offset, size_t(count), bytes))
        RaiseManagedException(GetInvalidOperationException("The MD5 digest could not be computed."));
    ManagedArray* digest = NewManagedArray(ArrayClassOf(&Byte_Class), 16);
    std::memcpy(digest->Elements(), bytes, sizeof(bytes));
    return digest;
}

void HashAlgorithm_Clear(ManagedObjectHeader* self, const MethodRecord*) { NullCheck(self); }

namespace
{
    MethodRecord s_Create = MakeMethod<&MD5_Create>("Create", kMethodStatic, &MD5_Class);
    MethodRecord s_ComputeHash = MakeMethod<&HashAlgorithm_ComputeHash>("ComputeHash");
    MethodRecord s_ComputeHashRange = MakeMethod<&HashAlgorithm_ComputeHash_Range>("ComputeHash");
    MethodRecord s_Clear = MakeMethod<&HashAlgorithm_Clear>("Clear");
    MethodRecord s_Dispose = MakeMethod<&HashAlgorithm_Clear>("Dispose", kMethodVirtual);
}

void DefineCryptographyClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, HashAlgorithm_Class, "System.Security.Cryptography", "HashAlgorithm", &Object_Class, sizeof(ManagedObjectHeader))
        .Abstract()
        .Method(s_ComputeHash)
        .Method(s_ComputeHashRange)
        .Method(s_Clear)
        .Virtual(kObjectVirtualSlotCount, s_Dispose)
        .Implements(&IDisposable_Class, kObjectVirtualSlotCount);
    // One class for MD5 and its provider: every MD5 here is the system's.
    ManagedClassBuilder(image, MD5_Class, "System.Security.Cryptography", "MD5", &HashAlgorithm_Class, sizeof(ManagedObjectHeader))
        .Method(s_Create);
}
