#include "Runtime/Graphics/Shaders/VexelPropertySheet.h"
#include <algorithm>
#include <cstring>
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Graphics/Texture/Texture.h"

namespace
{
template<class Value>
std::vector<std::pair<int32_t, Value>> SortedByName(const std::map<int32_t, Value>& map)
{
    std::vector<std::pair<int32_t, Value>> sorted(map.begin(), map.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        FastPropertyName first, second;
        first.index = a.first;
        second.index = b.first;
        return std::strcmp(first.GetName(), second.GetName()) < 0;
    });
    return sorted;
}
}

void VexelPropertySheet::AssignToPropertySheet(ShaderPropertySheet& sheet) const
{
    for (const auto& entry : m_Floats)
        if (sheet.FindFloat(entry.first) >= 0)
            sheet.SetFloat(entry.first, entry.second);
    for (const auto& entry : m_Colors)
        if (sheet.FindVector(entry.first) >= 0)
        {
            const ColorRGBA& c = entry.second;
            sheet.SetVector(entry.first, Vector4f(c.r, c.g, c.b, c.a));
        }
    for (const auto& entry : m_TexEnvs)
        if (sheet.FindTextureProperty(entry.first) >= 0)
            sheet.SetTextureWithScaleOffset(entry.first, entry.second.m_Texture.Get(), entry.second.m_Scale, entry.second.m_Offset);
}

bool VexelPropertySheet::AddNewShaderProperties(const ShaderPropertySheet& sheet)
{
    bool added = false;
    for (int32_t i = sheet.GetGroupStart(kShaderPropFloat); i < sheet.GetGroupEnd(kShaderPropFloat); ++i)
        added |= m_Floats.emplace(sheet.GetPropertyId(i), sheet.GetFloatAt(i)).second;
    for (int32_t i = sheet.GetGroupStart(kShaderPropVector); i < sheet.GetGroupEnd(kShaderPropVector); ++i)
    {
        if ((sheet.GetPropertyFlags(i) & ShaderPropertySheet::kFlagTextureCompanion) != 0)
            continue;
        const Vector4f v = sheet.GetVectorAt(i);
        added |= m_Colors.emplace(sheet.GetPropertyId(i), ColorRGBA(v.x, v.y, v.z, v.w)).second;
    }
    for (int32_t i = sheet.GetGroupStart(kShaderPropTexture); i < sheet.GetGroupEnd(kShaderPropTexture); ++i)
    {
        const int32_t id = sheet.GetPropertyId(i);
        if (m_TexEnvs.count(id) != 0)
            continue;
        const Vector4f st = sheet.GetVectorAtOffset(sheet.GetTextureAtOffset(sheet.GetPropertyOffset(i)).scaleOffsetOffset);
        VexelTexEnv& slot = m_TexEnvs[id];
        slot.m_Scale = Vector2f(st.x, st.y);
        slot.m_Offset = Vector2f(st.z, st.w);
        added = true;
    }
    return added;
}

void VexelPropertySheet::AddNewProperties(const VexelPropertySheet& other)
{
    m_Floats.insert(other.m_Floats.begin(), other.m_Floats.end());
    m_Colors.insert(other.m_Colors.begin(), other.m_Colors.end());
    m_TexEnvs.insert(other.m_TexEnvs.begin(), other.m_TexEnvs.end());
}

VexelPropertySheet::SortedArrays VexelPropertySheet::MakeSortedArrays() const
{
    SortedArrays arrays;
    arrays.texEnvs = SortedByName(m_TexEnvs);
    arrays.floats = SortedByName(m_Floats);
    arrays.colors = SortedByName(m_Colors);
    return arrays;
}
