#include "Runtime/Serialization/FileSystem/DataFolders.h"
#include "Platform/ShellPaths/ShellPaths.h"
#include "Runtime/Serialization/FileSystem/FolderOperations.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"

std::string GetDataPath() { return JoinPath(GetFileSystem().GetApplicationContentsPath(), "Data"); }
std::string GetStreamingAssetsPath() { return JoinPath(GetDataPath(), "Raw"); }
std::string GetSharedFolderName() { return "Shared"; }

std::string GetPersistentDataPath()
{
    const std::string documents = ShellGetDocumentsPath();
    if (documents.empty())
        return std::string();
    if (DirectoryExists(documents))
        return documents;
    return CreateDirectoryRecursive(documents) ? documents : std::string();
}
