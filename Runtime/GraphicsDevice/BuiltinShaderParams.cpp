#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include <algorithm>
#include <cctype>
#include <cstring>
#include "Runtime/Foundation/Containers/DynamicArray.h"

void InitBuiltinParamsBlock(BuiltinShaderParams& block)
{
    std::memset(block.vectors, 0, sizeof(block.vectors));
    for (int i = 0; i < 8; ++i)
        block.vectors[kShaderVecLightPosition0 + i][0] = 1.0f;
    for (Matrix4x4f& m : block.matrices)
        m.SetZero();
    for (BuiltinTexEnv& t : block.texEnvs)
    {
        t.values[0] = 0;
        t.values[1] = 0;
        t.values[2] = 5;
        t.values[3] = -1;
    }
}

namespace
{
struct NameEntry
{
    const char* name;
    int32_t index;
    bool operator<(const NameEntry& o) const { return std::strcmp(name, o.name) < 0; }
};

typedef dynamic_array<NameEntry> NameList;
NameList* g_Lists[4] = {};  // instance matrices, vectors, matrices, textures

void Fill(NameList& list, const char* const* names, int count, const BuiltinParamAlias* aliases, int aliasCount)
{
    for (int i = 0; i < count; ++i)
        list.push_back(NameEntry{names[i], i});
    for (int i = 0; i < aliasCount; ++i)
        list.push_back(NameEntry{aliases[i].name, aliases[i].index});
    std::sort(list.begin(), list.end());
}

bool Find(int which, const char* name, int32_t& index)
{
    InitBuiltinParamNames();
    const NameList& list = *g_Lists[which];
    NameEntry key{name, 0};
    auto it = std::lower_bound(list.begin(), list.end(), key);
    if (it == list.end() || std::strcmp(it->name, name) != 0)
        return false;
    index = it->index;
    return true;
}
}

void InitBuiltinParamNames()
{
    if (g_Lists[0] != nullptr)
        return;
    for (NameList*& list : g_Lists)
        list = VEXEL_NEW(NameList, kMemShader, kMemShader);
    Fill(*g_Lists[0], kBuiltinInstanceMatrixNames, 6, nullptr, 0);
    Fill(*g_Lists[1], kBuiltinVectorNames, kBuiltinVectorCount, kBuiltinVectorAliases,
         int(sizeof(kBuiltinVectorAliases) / sizeof(kBuiltinVectorAliases[0])));
    Fill(*g_Lists[2], kBuiltinMatrixNames, kBuiltinMatrixCount, kBuiltinMatrixAliases,
         int(sizeof(kBuiltinMatrixAliases) / sizeof(kBuiltinMatrixAliases[0])));
    Fill(*g_Lists[3], kBuiltinTexEnvNames, kBuiltinTexEnvCount, nullptr, 0);
}

void CleanupBuiltinParamNames()
{
    for (NameList*& list : g_Lists)
    {
        VEXEL_DELETE(list, kMemShader);
        list = nullptr;
    }
}

bool FindBuiltinInstanceMatrixParam(const char* name, int32_t& index) { return Find(0, name, index); }
bool FindBuiltinVectorParam(const char* name, int32_t& index) { return Find(1, name, index); }
bool FindBuiltinMatrixParam(const char* name, int32_t& index) { return Find(2, name, index); }
bool FindBuiltinTexEnvParam(const char* name, int32_t& index) { return Find(3, name, index); }

const char* GetBuiltinVectorParamName(int32_t index)
{
    return index >= 0 && index < kBuiltinVectorCount ? kBuiltinVectorNames[index] : nullptr;
}
const char* GetBuiltinMatrixParamName(int32_t index)
{
    return index >= 0 && index < kBuiltinMatrixCount ? kBuiltinMatrixNames[index] : nullptr;
}
const char* GetBuiltinTexEnvParamName(int32_t index)
{
    return index >= 0 && index < kBuiltinTexEnvCount ? kBuiltinTexEnvNames[index] : nullptr;
}
const char* GetBuiltinInstanceMatrixParamName(int32_t index)
{
    return index >= 0 && index < kBuiltinInstanceMatrixCount ? kBuiltinInstanceMatrixNames[index] : nullptr;
}

int32_t GetBuiltinPropertyId(const char* name)
{
    int32_t index;
    if (FindBuiltinVectorParam(name, index))
        return int32_t(kBuiltinVectorIdBit | uint32_t(index));
    if (FindBuiltinMatrixParam(name, index))
        return int32_t(kBuiltinMatrixIdBit | uint32_t(index));
    if (FindBuiltinTexEnvParam(name, index))
        return int32_t(kBuiltinTexEnvIdBit | uint32_t(index));
    return -1;
}

const char* GetBuiltinPropertyName(int32_t id)
{
    if (id == -1)
        return "<noninit>";
    uint32_t bits = uint32_t(id) & kBuiltinIdMask;
    int32_t index = int32_t(uint32_t(id) & ~kBuiltinIdMask);
    switch (bits)
    {
        case kBuiltinVectorIdBit: return GetBuiltinVectorParamName(index);
        case kBuiltinMatrixIdBit: return GetBuiltinMatrixParamName(index);
        case kBuiltinTexEnvIdBit: return GetBuiltinTexEnvParamName(index);
        default: return nullptr;
    }
}

bool SetBuiltinMatrixBinding(BuiltinMatrixBinding* bindings, const char* name, int32_t index, int32_t rowCount,
                             int32_t columnCount, int32_t constantBuffer)
{
    int32_t which;
    if (!FindBuiltinInstanceMatrixParam(name, which))
        return false;
    BuiltinMatrixBinding& binding = bindings[which];
    binding.index = index;
    binding.rowCount = int16_t(rowCount);
    binding.columnCount = int16_t(columnCount);
    binding.constantBuffer = constantBuffer;
    return true;
}

int32_t GetShaderChannelFromName(const char* name)
{
    char upper[32];
    size_t length = std::strlen(name);
    if (length >= sizeof(upper))
        return -1;
    for (size_t i = 0; i <= length; ++i)
        upper[i] = char(std::toupper(static_cast<unsigned char>(name[i])));
    for (int i = 0; i < 8; ++i)
        if (std::strcmp(upper, kVertexChannelNames[i]) == 0)
            return i;
    return -1;
}
