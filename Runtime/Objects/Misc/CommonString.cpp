#include "Runtime/Objects/Misc/CommonString.h"
#include <cstring>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/StaticCallbacks/RuntimeStatic.h"

namespace
{
    // Part of the serialized file format: offsets into this buffer are stored in type trees.
    // The final extra zero is the empty string.
    const char kCommonStringBuffer[CommonString::kBufferSize] =
    "AABB\0"
    "AnimationClip\0"
    "AnimationCurve\0"
    "AnimationState\0"
    "Array\0"
    "Base\0"
    "BitField\0"
    "bitset\0"
    "bool\0"
    "char\0"
    "ColorRGBA\0"
    "Component\0"
    "data\0"
    "deque\0"
    "double\0"
    "dynamic_array\0"
    "FastPropertyName\0"
    "first\0"
    "float\0"
    "Font\0"
    "GameObject\0"
    "Generic Mono\0"
    "GradientNEW\0"
    "GUID\0"
    "GUIStyle\0"
    "int\0"
    "list\0"
    "long long\0"
    "map\0"
    "Matrix4x4f\0"
    "MdFour\0"
    "MonoBehaviour\0"
    "MonoScript\0"
    "m_ByteSize\0"
    "m_Curve\0"
    "m_EditorClassIdentifier\0"
    "m_EditorHideFlags\0"
    "m_Enabled\0"
    "m_ExtensionPtr\0"
    "m_GameObject\0"
    "m_Index\0"
    "m_IsArray\0"
    "m_IsStatic\0"
    "m_MetaFlag\0"
    "m_Name\0"
    "m_ObjectHideFlags\0"
    "m_PrefabInternal\0"
    "m_PrefabParentObject\0"
    "m_Script\0"
    "m_StaticEditorFlags\0"
    "m_Type\0"
    "m_Version\0"
    "Object\0"
    "pair\0"
    "PPtr<Component>\0"
    "PPtr<GameObject>\0"
    "PPtr<Material>\0"
    "PPtr<MonoBehaviour>\0"
    "PPtr<MonoScript>\0"
    "PPtr<Object>\0"
    "PPtr<Prefab>\0"
    "PPtr<Sprite>\0"
    "PPtr<TextAsset>\0"
    "PPtr<Texture>\0"
    "PPtr<Texture2D>\0"
    "PPtr<Transform>\0"
    "Prefab\0"
    "Quaternionf\0"
    "Rectf\0"
    "RectInt\0"
    "RectOffset\0"
    "second\0"
    "set\0"
    "short\0"
    "size\0"
    "SInt16\0"
    "SInt32\0"
    "SInt64\0"
    "SInt8\0"
    "staticvector\0"
    "string\0"
    "TextAsset\0"
    "TextMesh\0"
    "Texture\0"
    "Texture2D\0"
    "Transform\0"
    "TypelessData\0"
    "UInt16\0"
    "UInt32\0"
    "UInt64\0"
    "UInt8\0"
    "unsigned int\0"
    "unsigned long long\0"
    "unsigned short\0"
    "vector\0"
    "Vector2f\0"
    "Vector3f\0"
    "Vector4f\0"
    "m_ScriptingClassIdentifier\0"
    "";

    struct Entry
    {
        uint32_t hash;
        const char* text;
    };

    struct CommonStringLookup
    {
        dynamic_array<Entry> buckets[CommonString::kBucketCount];
        CommonStringLookup()
        {
            for (int i = 0; i < CommonString::kBucketCount; ++i)
                buckets[i] = dynamic_array<Entry>(kMemString);
            for (size_t offset = 0; offset < CommonString::kBufferSize; )
            {
                const char* text = kCommonStringBuffer + offset;
                uint32_t hash = CommonString::Hash(text);
                buckets[hash % CommonString::kBucketCount].push_back(Entry{hash, text});
                offset += std::strlen(text) + 1;
            }
        }
    };

    RuntimeStatic<CommonStringLookup> s_Lookup(kMemString, 16, "", "CommonStringTable", kRuntimeStaticCreateOnInit, 0);
}

namespace CommonString
{
    const char* GetBuffer() { return kCommonStringBuffer; }

    bool IsInBuffer(const char* text)
    {
        return text >= kCommonStringBuffer && text < kCommonStringBuffer + kBufferSize;
    }

    uint32_t Hash(const char* text)
    {
        uint32_t h = 0;
        for (const signed char* c = reinterpret_cast<const signed char*>(text); *c != 0; ++c)
        {
            h = (h << 4) + uint32_t(int32_t(*c));
            uint32_t g = h & 0xF0000000u;
            if (g != 0)
                h ^= g >> 24;
            h &= ~g;
        }
        return h;
    }

    const char* Find(const char* text)
    {
        if (text == nullptr)
            return nullptr;
        if (IsInBuffer(text))
            return text;
        if (s_Lookup.Get() == nullptr)
            s_Lookup.Create();
        uint32_t hash = Hash(text);
        const dynamic_array<Entry>& bucket = s_Lookup.Get()->buckets[hash % kBucketCount];
        for (const Entry& entry : bucket)
            if (entry.hash == hash && std::strcmp(entry.text, text) == 0)
                return entry.text;
        return nullptr;
    }

    const char* GetEmptyString() { return kCommonStringBuffer + kEmptyStringOffset; }
}

bool CommonStringEqual(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    if (CommonString::IsInBuffer(a) && CommonString::IsInBuffer(b))
        return a == b;
    return std::strcmp(a, b) == 0;
}
