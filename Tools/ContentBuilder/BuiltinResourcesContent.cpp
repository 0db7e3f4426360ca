#include "Tools/ContentBuilder/BuiltinResourcesContent.h"
#include <cstdio>
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

bool WriteBuiltinResources(const std::string& folder, ContentIdentifiers& identifiers)
{
    SerializedFileWriter writer(identifiers, "vexel default resources", false);
    if (!AddBuiltinShaders(writer))
        return false;
    const std::string path = JoinPath(folder, "vexel default resources");
    if (writer.WriteToFile(path.c_str()))
        return true;
    std::fprintf(stderr, "vexel_content_builder: could not write %s\n", path.c_str());
    return false;
}
