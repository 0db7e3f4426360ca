#include "Runtime/Serialization/CacheIO/CacheWriterBase.h"
#include "Runtime/Foundation/Logging/LogAssert.h"

void* CacheWriterBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}
