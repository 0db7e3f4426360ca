// System.Security.Cryptography's MD5 (the only digest scripts call), through the foundation's
// digest (Runtime/Foundation/Hash/Digest, the system's crypto library): MD5.Create() and
// ComputeHash over a byte[] or a part of one. The text of a digest is the caller's: the bytes of
// Encoding.UTF8 in, 16 bytes out.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

extern ManagedClassRecord HashAlgorithm_Class;
extern ManagedClassRecord MD5_Class;

ManagedObjectHeader* MD5_Create(void*, const MethodRecord* method);
// A new byte[16]; a null buffer raises ArgumentNullException, a range outside it ArgumentException,
// a failure of the crypto library InvalidOperationException.
ManagedArray* HashAlgorithm_ComputeHash(ManagedObjectHeader* self, ManagedArray* buffer, const MethodRecord* method);
ManagedArray* HashAlgorithm_ComputeHash_Range(ManagedObjectHeader* self, ManagedArray* buffer, int32_t offset, int32_t count, const MethodRecord* method);
void HashAlgorithm_Clear(ManagedObjectHeader* self, const MethodRecord* method);

void DefineCryptographyClasses(ManagedImage* image);
