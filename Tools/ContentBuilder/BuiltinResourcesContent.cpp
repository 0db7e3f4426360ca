#include "Tools/ContentBuilder/BuiltinResourcesContent.h"
#include <cstdio>
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Tools/ContentBuilder/FontContent.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

bool WriteBuiltinResources(const std::string& folder, ContentIdentifiers& identifiers)
{
    const char kName[] = "vexel default resources";
    SerializedFileWriter writer(identifiers, kName, false);
    if (!AddBuiltinShaders(writer))
        return false;
    AddBuiltinMeshes(writer);
    const std::string path = JoinPath(folder, kName);
    const bool written = AddBuiltinFont(writer, identifiers, kName) && writer.WriteToFile(path.c_str());
    ReleaseBuiltinFont();
    ReleaseBuiltinMeshes();
    if (!written)
        std::fprintf(stderr, "vexel_content_builder: could not write %s\n", path.c_str());
    return written;
}
