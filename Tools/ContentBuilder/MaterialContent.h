// Materials the content builder writes: a name, a reference to a shader (which need not be loaded
// in the builder) and saved colours and textures, written through the material's own transfer.
#pragma once
#include <utility>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

namespace Vexel
{
class Material;
}

struct ContentMaterialColor
{
    const char* property;
    ColorRGBA value;
};
struct ContentMaterialTexture
{
    const char* property;
    InstanceID texture;
};

// A registered material of these values; the caller deletes it once it is written. Null when the
// material class is not registered.
Vexel::Material* MakeContentMaterial(const char* name, InstanceID shader, const std::vector<ContentMaterialColor>& colors,
                                     const std::vector<ContentMaterialTexture>& textures);
