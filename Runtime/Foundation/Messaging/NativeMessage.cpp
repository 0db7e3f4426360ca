#include "Runtime/Foundation/Messaging/NativeMessage.h"
#include <cstring>
#include <new>
#include "Runtime/Foundation/Memory/MemoryManager.h"

NativeCountedString::NativeCountedString(const char* text)
    : NativeCountedString(text, text == nullptr ? 0 : int32_t(std::strlen(text)))
{
}

NativeCountedString::NativeCountedString(const char* text, int32_t length)
{
    if (text != nullptr && length > 0)
        Assign(text, length);
}

NativeCountedString::NativeCountedString(const NativeCountedString& other)
{
    if (other.m_Chars != nullptr && other.m_Length > 0)
        Assign(other.m_Chars, other.m_Length);
}

NativeCountedString& NativeCountedString::operator=(const NativeCountedString& other)
{
    if (this != &other)
    {
        Release();
        if (other.m_Chars != nullptr && other.m_Length > 0)
            Assign(other.m_Chars, other.m_Length);
    }
    return *this;
}

NativeCountedString::~NativeCountedString() { Release(); }

void NativeCountedString::Assign(const char* text, int32_t length)
{
    char* chars = static_cast<char*>(VEXEL_MALLOC(kMemMessageLoop, size_t(length) + 1));
    if (chars == nullptr)
        return;
    std::memcpy(chars, text, size_t(length));
    chars[length] = '\0';
    m_Chars = chars;
    m_Length = length;
}

void NativeCountedString::Release()
{
    VEXEL_FREE(kMemMessageLoop, m_Chars);
    m_Chars = nullptr;
    m_Length = 0;
}

NativeMessageArgument::NativeMessageArgument(const NativeMessageArgument& other)
    : type(other.type), integerValue(other.integerValue), floatValue(other.floatValue), text(other.text)
{
    CopyArrayFrom(other);
}

NativeMessageArgument& NativeMessageArgument::operator=(const NativeMessageArgument& other)
{
    if (this != &other)
    {
        ReleaseArray();
        type = other.type;
        integerValue = other.integerValue;
        floatValue = other.floatValue;
        text = other.text;
        CopyArrayFrom(other);
    }
    return *this;
}

NativeMessageArgument::~NativeMessageArgument() { ReleaseArray(); }

bool NativeMessageArgument::MakeArray(int32_t count)
{
    ReleaseArray();
    type = kNativeArgumentArray;
    if (count <= 0)
        return count == 0;
    void* block = VEXEL_MALLOC(kMemMessageLoop, sizeof(NativeMessageArgument) * size_t(count));
    if (block == nullptr)
        return false;
    m_Array = static_cast<NativeMessageArgument*>(block);
    for (int32_t i = 0; i < count; ++i)
        new (&m_Array[i]) NativeMessageArgument();
    m_ArrayCount = count;
    return true;
}

void NativeMessageArgument::ReleaseArray()
{
    for (int32_t i = m_ArrayCount - 1; i >= 0; --i)
        m_Array[i].~NativeMessageArgument();
    VEXEL_FREE(kMemMessageLoop, m_Array);
    m_Array = nullptr;
    m_ArrayCount = 0;
}

void NativeMessageArgument::CopyArrayFrom(const NativeMessageArgument& other)
{
    if (other.m_ArrayCount == 0 || !MakeArray(other.m_ArrayCount))
        return;
    type = other.type;
    for (int32_t i = 0; i < m_ArrayCount; ++i)
        m_Array[i] = other.m_Array[i];
}

namespace
{
    // The depth travels with the recursion, so conversions on different threads never share it.
    void* ConvertAtDepth(const NativeMessageArgument& argument, NativeMessageArgumentFactory& factory, int depth)
    {
        if (depth > kMaxNativeArgumentNesting)
            return nullptr;
        switch (argument.type)
        {
        case kNativeArgumentInteger:
            return factory.NewInteger(argument.integerValue);
        case kNativeArgumentFloat:
            return factory.NewFloat(argument.floatValue);
        case kNativeArgumentText:
            return argument.text.Chars() == nullptr ? factory.NewString("", 0)
                                                    : factory.NewString(argument.text.Chars(), argument.text.Length());
        case kNativeArgumentArray:
        {
            void* array = factory.NewObjectArray(argument.GetArrayCount());
            if (array == nullptr)
                return nullptr;
            for (int32_t i = 0; i < argument.GetArrayCount(); ++i)
                factory.SetArrayElement(array, i, ConvertAtDepth(argument.GetArrayElement(i), factory, depth + 1));
            return array;
        }
        default:
            return nullptr;
        }
    }
}

void* ConvertNativeMessageArgument(const NativeMessageArgument& argument, NativeMessageArgumentFactory& factory)
{
    return ConvertAtDepth(argument, factory, 1);
}
