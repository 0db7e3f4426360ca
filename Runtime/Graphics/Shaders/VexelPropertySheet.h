// A material's saved properties: texture slots, floats and colours by property id, each map in
// ascending id order, and the moves between them and a ShaderPropertySheet (filling a sheet from
// the saved values, taking a shader's defaults into the saved values, merging two saved sets, and
// the name-sorted arrays the material's writer uses).
#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class ShaderPropertySheet;
class Texture;

struct VexelTexEnv
{
    Vector2f m_Scale = Vector2f(1.0f, 1.0f);
    Vector2f m_Offset = Vector2f(0.0f, 0.0f);
    PPtr<Texture> m_Texture;
};

class VexelPropertySheet
{
public:
    typedef std::map<int32_t, VexelTexEnv> TexEnvMap;
    typedef std::map<int32_t, float> FloatMap;
    typedef std::map<int32_t, ColorRGBA> ColorMap;

    // Writes every saved value whose id the sheet holds in that kind (floats, colours, textures
    // with their scale and offset); the sheet's own colour flags decide the conversion.
    void AssignToPropertySheet(ShaderPropertySheet& sheet) const;
    // Takes the sheet's floats, vectors (not texture companions) and textures (with the "_ST"
    // scale and offset, no texture) that the saved set lacks; true when anything was added.
    bool AddNewShaderProperties(const ShaderPropertySheet& sheet);
    // Takes the other set's entries of ids this one lacks; existing entries keep their values.
    void AddNewProperties(const VexelPropertySheet& other);

    // Each map as (id, value) pairs sorted by the property's name (byte-wise).
    struct SortedArrays
    {
        std::vector<std::pair<int32_t, VexelTexEnv>> texEnvs;
        std::vector<std::pair<int32_t, float>> floats;
        std::vector<std::pair<int32_t, ColorRGBA>> colors;
    };
    SortedArrays MakeSortedArrays() const;

    TexEnvMap m_TexEnvs;
    FloatMap m_Floats;
    ColorMap m_Colors;
};
