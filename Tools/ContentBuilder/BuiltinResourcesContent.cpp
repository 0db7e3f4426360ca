#include "Tools/ContentBuilder/BuiltinResourcesContent.h"
#include <cstdio>
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Tools/ContentBuilder/FontContent.h"
#include "Tools/ContentBuilder/GUISkinContent.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/ContentBuilder/SpriteShaderContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

bool WriteBuiltinResources(const std::string& folder, ContentIdentifiers& identifiers, bool checkShaders)
{
    const char kName[] = "vexel default resources";
    // Every program of the built-in shaders compiles before any is written.
    std::string error;
    if (checkShaders && !CheckBuiltinShaders(error))
    {
        std::fprintf(stderr, "vexel_content_builder: %s\n", error.c_str());
        return false;
    }
    SerializedFileWriter writer(identifiers, kName, false);
    if (!AddBuiltinShaders(writer))
        return false;
    AddBuiltinMeshes(writer);
    // The sprite renderers' default material, over the built-in sprite shader.
    Vexel::Material* spriteMaterial =
        MakeContentMaterial("Sprites-Default", identifiers.GetOrAssignInstanceID(kName, kSpritesDefaultShaderPathID), {}, {});
    if (spriteMaterial != nullptr)
        writer.AddObject(*spriteMaterial, kSpritesDefaultMaterialPathID);
    const std::string path = JoinPath(folder, kName);
    // The skin names the font, so it comes after it.
    const bool written = spriteMaterial != nullptr && AddBuiltinFont(writer, identifiers, kName) &&
                         AddBuiltinSkin(writer, identifiers, kName) && writer.WriteToFile(path.c_str());
    if (spriteMaterial != nullptr)
        Object::DeleteObject(spriteMaterial);
    ReleaseBuiltinSkin();
    ReleaseBuiltinFont();
    ReleaseBuiltinMeshes();
    if (!written)
        std::fprintf(stderr, "vexel_content_builder: could not write %s\n", path.c_str());
    return written;
}
