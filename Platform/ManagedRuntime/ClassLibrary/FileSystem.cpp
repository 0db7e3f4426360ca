#include "Platform/ManagedRuntime/ClassLibrary/FileSystem.h"
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/ClassLibrary/Streams.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"

ManagedClassRecord File_Class;
ManagedClassRecord Directory_Class;
ManagedClassRecord DirectoryInfo_Class;
ManagedClassRecord Path_Class;

namespace
{
    std::string Utf8(ManagedString* text)
    {
        char* utf8 = StringToUtf8(text);
        std::string result = utf8 != nullptr ? utf8 : "";
        FreeNative(utf8);
        return result;
    }

    // A path argument as UTF-8; null, empty and NUL-holding paths raise.
    std::string PathArgument(ManagedString* path, const char* name = "path")
    {
        if (path == nullptr)
            RaiseManagedException(GetArgumentNullException((std::string("Value cannot be null.\nParameter name: ") + name).c_str()));
        if (path->length == 0)
            RaiseManagedException(GetArgumentException((std::string("Empty path name is not legal.\nParameter name: ") + name).c_str()));
        for (int32_t i = 0; i < path->length; ++i)
            if (path->chars[i] == 0)
                RaiseManagedException(GetArgumentException("Illegal characters in path."));
        return Utf8(path);
    }

    bool IsFolder(const std::string& path)
    {
        struct stat status;
        return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    }

    std::string FolderOf(const std::string& path)
    {
        const size_t slash = path.find_last_of('/');
        return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    }

    bool IsFile(const std::string& path)
    {
        struct stat status;
        return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
    }

    ManagedArray* Bytes(const std::string& bytes)
    {
        ManagedArray* array = NewManagedArray(ArrayClassOf(&Byte_Class), int32_t(bytes.size()));
        if (!bytes.empty())
            std::memcpy(array->Elements(), bytes.data(), bytes.size());
        return array;
    }

    // Opens a stream, runs the body with it and closes it, also when the body raises.
    template<class Body>
    void WithStream(ManagedFileStream* stream, Body body)
    {
        struct Closer
        {
            ManagedFileStream* stream;
            ~Closer() { FileStream_Close(stream, nullptr); }
        } closer{stream};
        body(stream);
    }

    std::string ReadWhole(ManagedString* path)
    {
        PathArgument(path);
        std::string bytes;
        WithStream(OpenFileStream(path, FileMode_Open, FileAccess_Read), [&](ManagedFileStream* stream) { bytes = StreamReadAll(stream); });
        return bytes;
    }

    void WriteWhole(ManagedString* path, int32_t mode, const void* bytes, size_t count)
    {
        PathArgument(path);
        WithStream(OpenFileStream(path, mode, FileAccess_Write), [&](ManagedFileStream* stream) { StreamWriteBytes(stream, bytes, count); });
    }

    std::string TextBytes(ManagedString* text)
    {
        return text != nullptr ? Utf8(text) : std::string();
    }

    // The names in the folder (no "." or ".."), sorted; files or folders as asked.
    ManagedArray* List(ManagedString* path, ManagedString* pattern, bool folders)
    {
        const std::string folder = PathArgument(path);
        const std::string glob = pattern != nullptr ? Utf8(pattern) : "*";
        DIR* directory = opendir(folder.c_str());
        if (directory == nullptr)
            RaiseFileSystemError(errno == ENOENT ? ENOTDIR : errno, folder.c_str());
        std::vector<std::string> names;
        while (dirent* entry = readdir(directory))
        {
            const std::string name = entry->d_name;
            if (name == "." || name == ".." || fnmatch(glob.c_str(), name.c_str(), 0) != 0)
                continue;
            const std::string full = folder + (folder.back() == '/' ? "" : "/") + name;
            if (IsFolder(full) == folders)
                names.push_back(full);
        }
        closedir(directory);
        std::sort(names.begin(), names.end());
        ManagedArray* result = NewManagedArray(ArrayClassOf(&String_Class), int32_t(names.size()));
        for (size_t i = 0; i < names.size(); ++i)
            result->At<ManagedString*>(uint32_t(i)) = StringFromUtf8(names[i].c_str());
        return result;
    }

    void RemoveTree(const std::string& path)
    {
        if (!IsFolder(path))
        {
            if (unlink(path.c_str()) != 0)
                RaiseFileSystemError(errno, path.c_str());
            return;
        }
        if (DIR* directory = opendir(path.c_str()))
        {
            std::vector<std::string> children;
            while (dirent* entry = readdir(directory))
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    children.push_back(path + "/" + entry->d_name);
            closedir(directory);
            for (const std::string& child : children)
                RemoveTree(child);
        }
        if (rmdir(path.c_str()) != 0)
            RaiseFileSystemError(errno, path.c_str());
    }

    // The index of the last "/" (-1 when none).
    int32_t LastSeparator(ManagedString* path)
    {
        for (int32_t i = path->length - 1; i >= 0; --i)
            if (path->chars[i] == u'/')
                return i;
        return -1;
    }

    // The index of the extension's dot in the file name (-1 when none).
    int32_t ExtensionDot(ManagedString* path)
    {
        const int32_t nameStart = LastSeparator(path) + 1;
        for (int32_t i = path->length - 1; i >= nameStart; --i)
            if (path->chars[i] == u'.')
                return i == path->length - 1 ? -1 : i;
        return -1;
    }

    ManagedString* DirectoryInfo_get_FullName(ManagedDirectoryInfo* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->FullPath;
    }
}

ManagedBool File_Exists(void*, ManagedString* path, const MethodRecord*)
{
    if (path == nullptr || path->length == 0)
        return 0;
    return IsFile(Utf8(path)) ? 1 : 0;
}

ManagedArray* File_ReadAllBytes(void*, ManagedString* path, const MethodRecord*) { return Bytes(ReadWhole(path)); }

void File_WriteAllBytes(void*, ManagedString* path, ManagedArray* bytes, const MethodRecord*)
{
    if (bytes == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: bytes"));
    WriteWhole(path, FileMode_Create, bytes->Elements(), size_t(bytes->GetLength()));
}

ManagedString* File_ReadAllText(void*, ManagedString* path, const MethodRecord*)
{
    const std::string bytes = ReadWhole(path);
    const size_t bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    return StringFromUtf8Length(bytes.data() + bom, bytes.size() - bom);
}

void File_WriteAllText(void*, ManagedString* path, ManagedString* text, const MethodRecord*)
{
    const std::string bytes = TextBytes(text);
    WriteWhole(path, FileMode_Create, bytes.data(), bytes.size());
}

void File_AppendAllText(void*, ManagedString* path, ManagedString* text, const MethodRecord*)
{
    const std::string bytes = TextBytes(text);
    WriteWhole(path, FileMode_Append, bytes.data(), bytes.size());
}

void File_Copy(void*, ManagedString* source, ManagedString* destination, ManagedBool overwrite, const MethodRecord*)
{
    PathArgument(source, "sourceFileName");
    const std::string target = PathArgument(destination, "destFileName");
    if (overwrite == 0 && (IsFile(target) || IsFolder(target)))
        RaiseManagedExceptionMessage(&IOException_Class, ("The file \"" + target + "\" already exists.").c_str());
    const std::string bytes = ReadWhole(source);
    WriteWhole(destination, FileMode_Create, bytes.data(), bytes.size());
}

void File_Delete(void*, ManagedString* path, const MethodRecord*)
{
    const std::string file = PathArgument(path);
    if (IsFolder(file))
        RaiseFileSystemError(EACCES, file.c_str());
    if (unlink(file.c_str()) == 0)
        return;
    const int error = errno;
    // A file that is not there is deleted already, unless its folder is missing too.
    if (error == ENOENT && IsFolder(FolderOf(file)))
        return;
    RaiseFileSystemError(error, file.c_str());
}

ManagedObjectHeader* File_OpenRead(void*, ManagedString* path, const MethodRecord*) { return OpenFileStream(path, FileMode_Open, FileAccess_Read); }
ManagedObjectHeader* File_Create(void*, ManagedString* path, const MethodRecord*) { return OpenFileStream(path, FileMode_Create, FileAccess_ReadWrite); }

ManagedObjectHeader* File_Open(void*, ManagedString* path, int32_t mode, const MethodRecord*)
{
    return OpenFileStream(path, mode, mode == FileMode_Append ? FileAccess_Write : FileAccess_ReadWrite);
}

ManagedObjectHeader* File_AppendText(void*, ManagedString* path, const MethodRecord*)
{
    auto* writer = static_cast<ManagedStreamWriter*>(NewManagedObject(&StreamWriter_Class));
    StreamWriter_ctor_PathAppend(writer, path, 1, nullptr);
    return writer;
}

ManagedBool Directory_Exists(void*, ManagedString* path, const MethodRecord*)
{
    if (path == nullptr || path->length == 0)
        return 0;
    return IsFolder(Utf8(path)) ? 1 : 0;
}

ManagedDirectoryInfo* Directory_CreateDirectory(void*, ManagedString* path, const MethodRecord*)
{
    const std::string folder = PathArgument(path);
    // Each prefix that ends before a "/", then the whole path.
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1))
    {
        const std::string prefix = folder.substr(0, end);
        if (!prefix.empty() && !IsFolder(prefix) && mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
            RaiseFileSystemError(errno, folder.c_str());
        if (!prefix.empty() && !IsFolder(prefix))
            RaiseManagedExceptionMessage(&IOException_Class, ("Cannot create \"" + folder + "\" because a file with the same name already exists.").c_str());
        if (end == std::string::npos)
            break;
    }
    auto* info = static_cast<ManagedDirectoryInfo*>(NewManagedObject(&DirectoryInfo_Class));
    info->FullPath = path;
    return info;
}

ManagedArray* Directory_GetFiles(void*, ManagedString* path, const MethodRecord*) { return List(path, nullptr, false); }

ManagedArray* Directory_GetFiles_Pattern(void*, ManagedString* path, ManagedString* pattern, const MethodRecord*)
{
    if (pattern == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: searchPattern"));
    return List(path, pattern, false);
}

ManagedArray* Directory_GetDirectories(void*, ManagedString* path, const MethodRecord*) { return List(path, nullptr, true); }

void Directory_Delete(void*, ManagedString* path, ManagedBool recursive, const MethodRecord*)
{
    const std::string folder = PathArgument(path);
    if (!IsFolder(folder))
        RaiseFileSystemError(ENOTDIR, folder.c_str());
    if (recursive != 0)
        return RemoveTree(folder);
    if (rmdir(folder.c_str()) != 0)
        RaiseManagedExceptionMessage(&IOException_Class, (std::string(std::strerror(errno)) + ": \"" + folder + "\"").c_str());
}

ManagedString* Path_Combine(void*, ManagedString* a, ManagedString* b, const MethodRecord*)
{
    if (a == nullptr || b == nullptr)
        RaiseManagedException(GetArgumentNullException(a == nullptr ? "Value cannot be null.\nParameter name: path1" : "Value cannot be null.\nParameter name: path2"));
    if (b->length > 0 && b->chars[0] == u'/')
        return b;
    if (a->length == 0)
        return b;
    if (b->length == 0)
        return a;
    const bool separated = a->chars[a->length - 1] == u'/';
    ManagedString* result = AllocateManagedString(a->length + b->length + (separated ? 0 : 1));
    std::memcpy(result->chars, a->chars, sizeof(ManagedChar) * size_t(a->length));
    if (!separated)
        result->chars[a->length] = u'/';
    std::memcpy(result->chars + a->length + (separated ? 0 : 1), b->chars, sizeof(ManagedChar) * size_t(b->length));
    return result;
}

ManagedString* Path_GetFileName(void*, ManagedString* path, const MethodRecord*)
{
    if (path == nullptr)
        return nullptr;
    const int32_t start = LastSeparator(path) + 1;
    return start == 0 ? path : StringFromUtf16(path->chars + start, path->length - start);
}

ManagedString* Path_GetFileNameWithoutExtension(void*, ManagedString* path, const MethodRecord*)
{
    if (path == nullptr)
        return nullptr;
    const int32_t start = LastSeparator(path) + 1;
    const int32_t dot = ExtensionDot(path);
    const int32_t end = dot >= 0 ? dot : path->length;
    return StringFromUtf16(path->chars + start, end - start);
}

ManagedString* Path_GetExtension(void*, ManagedString* path, const MethodRecord*)
{
    if (path == nullptr)
        return nullptr;
    const int32_t dot = ExtensionDot(path);
    return dot >= 0 ? StringFromUtf16(path->chars + dot, path->length - dot) : StringFromUtf8("");
}

ManagedString* Path_GetDirectoryName(void*, ManagedString* path, const MethodRecord*)
{
    if (path == nullptr)
        return nullptr;
    if (path->length == 0)
        RaiseManagedException(GetArgumentException("The path is not of a legal form."));
    int32_t end = LastSeparator(path);
    if (end < 0)
        return StringFromUtf8("");
    // A run of separators counts as one; the root itself has no folder.
    while (end > 0 && path->chars[end - 1] == u'/')
        --end;
    if (end > 0)
        return StringFromUtf16(path->chars, end);
    for (int32_t i = 0; i < path->length; ++i)
        if (path->chars[i] != u'/')
            return StringFromUtf8("/");
    return nullptr;
}

namespace
{
    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_Path[] = {&String_Class};
    ManagedClassRecord* const s_PathPattern[] = {&String_Class, &String_Class};
    MethodRecord s_FileMethods[] = {
        MakeMethod<&File_Exists>("Exists", kStatic, &Boolean_Class),
        MakeMethod<&File_ReadAllBytes>("ReadAllBytes", kStatic),
        MakeMethod<&File_WriteAllBytes>("WriteAllBytes", kStatic),
        MakeMethod<&File_ReadAllText>("ReadAllText", kStatic, &String_Class),
        MakeMethod<&File_WriteAllText>("WriteAllText", kStatic),
        MakeMethod<&File_AppendAllText>("AppendAllText", kStatic),
        MakeMethod<&File_Copy>("Copy", kStatic),
        MakeMethod<&File_Delete>("Delete", kStatic),
        MakeMethod<&File_OpenRead>("OpenRead", kStatic, &FileStream_Class),
        MakeMethod<&File_Create>("Create", kStatic, &FileStream_Class),
        MakeMethod<&File_Open>("Open", kStatic, &FileStream_Class),
        MakeMethod<&File_AppendText>("AppendText", kStatic, &StreamWriter_Class),
    };
    MethodRecord s_DirectoryMethods[] = {
        MakeMethod<&Directory_Exists>("Exists", kStatic, &Boolean_Class),
        MakeMethod<&Directory_CreateDirectory>("CreateDirectory", kStatic, &DirectoryInfo_Class),
        WithParameterClasses(MakeMethod<&Directory_GetFiles>("GetFiles", kStatic), s_Path),
        WithParameterClasses(MakeMethod<&Directory_GetFiles_Pattern>("GetFiles", kStatic), s_PathPattern),
        MakeMethod<&Directory_GetDirectories>("GetDirectories", kStatic),
        MakeMethod<&Directory_Delete>("Delete", kStatic),
    };
    MethodRecord s_PathMethods[] = {
        MakeMethod<&Path_Combine>("Combine", kStatic, &String_Class),
        MakeMethod<&Path_GetFileName>("GetFileName", kStatic, &String_Class),
        MakeMethod<&Path_GetFileNameWithoutExtension>("GetFileNameWithoutExtension", kStatic, &String_Class),
        MakeMethod<&Path_GetExtension>("GetExtension", kStatic, &String_Class),
        MakeMethod<&Path_GetDirectoryName>("GetDirectoryName", kStatic, &String_Class),
    };
    MethodRecord s_InfoGetFullName = MakeMethod<&DirectoryInfo_get_FullName>("get_FullName", 0, &String_Class);

    template<size_t N>
    void StaticClass(ManagedImage* image, ManagedClassRecord& klass, const char* name, MethodRecord (&methods)[N])
    {
        ManagedClassBuilder builder(image, klass, "System.IO", name, &Object_Class, sizeof(ManagedObjectHeader));
        builder.Abstract().Sealed();
        for (MethodRecord& method : methods)
            builder.Method(method);
    }
}

void DefineFileSystemClasses(ManagedImage* image)
{
    StaticClass(image, File_Class, "File", s_FileMethods);
    StaticClass(image, Directory_Class, "Directory", s_DirectoryMethods);
    StaticClass(image, Path_Class, "Path", s_PathMethods);
    ManagedClassBuilder(image, DirectoryInfo_Class, "System.IO", "DirectoryInfo", &Object_Class, sizeof(ManagedDirectoryInfo))
        .Sealed()
        .Field("FullPath", offsetof(ManagedDirectoryInfo, FullPath), kTypeString, &String_Class, kFieldAttrPrivate)
        .Method(s_InfoGetFullName);
}
