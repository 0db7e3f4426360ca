#include "Game/World/WorldFiles.h"
#include <cstdio>
#include "Game/Core/GameSession.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/Steps/GameRules.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/Darwin/FileReplacing.h"
#include "Platform/ManagedRuntime/ClassLibrary/FileSystem.h"
#include "Platform/ManagedRuntime/ClassLibrary/Streams.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlSerializer.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Coroutines/TextAsset.h"
#include "ScriptApi/Objects/Resources.h"

using namespace VexelEngine;

ManagedClassRecord WorldFiles_Class;

namespace
{
    WorldFileWriter s_Writer = nullptr;

    std::string ExceptionText(ManagedException* exception)
    {
        return exception != nullptr ? Game::Utf8(VirtualCall<ManagedString*>(kSlotToString, exception)) : std::string("(no exception)");
    }

    // The platform's whole-file replacement: the target holds its old bytes or all of the new
    // ones, even when the run is killed half-way.
    bool ReplacingWriter(const std::string& path, const void* bytes, size_t count)
    {
        std::string error;
        if (WriteFileReplacing(path, bytes, count, &error))
            return true;
        Game::LogError(kWorldWriteFailedMessage + path + ": " + error);
        return false;
    }

    bool WriteReplacing(const std::string& path, const std::string& bytes)
    {
        const WorldFileWriter writer = s_Writer != nullptr ? s_Writer : &ReplacingWriter;
        return writer(path, bytes.data(), bytes.size());
    }

    bool NameRefused(ManagedString* name)
    {
        ManagedString* message = nullptr;
        if (GameRules_CheckWorldNameForm(name, &message) != 0)
            return false;
        Game::LogError(kWorldNameRefusedMessage + std::string("'") + Game::Utf8(name) + "': " + Game::Utf8(message));
        return true;
    }

    bool InEditor() { return Application_get_isEditor(nullptr, nullptr) != 0; }

    bool IsUserFolder(ManagedString* folder)
    {
        ManagedString* root = WorldFilesStatics()->rootFolder;
        return root != nullptr && folder != nullptr && String_Contains(folder, root, nullptr) != 0;
    }

    std::string WithSlash(std::string folder)
    {
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        return folder;
    }

    // The folder of the path relative to the root folder ("" for the root itself); a path outside
    // the root keeps its whole folder under the outside folder.
    std::string RelativeFolder(const std::string& path)
    {
        const size_t slash = path.find_last_of('/');
        const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        const std::string root = WithSlash(Game::Utf8(WorldFilesStatics()->rootFolder));
        if (!root.empty() && folder.compare(0, root.size(), root) == 0)
            return folder.substr(root.size());
        std::string outside = folder;
        while (!outside.empty() && outside.front() == '/')
            outside.erase(outside.begin());
        return std::string(kWorldBackupExternalFolder) + "/" + outside;
    }

    std::string BackupFolder() { return Game::Utf8(WorldFilesStatics()->rootFolder) + kWorldBackupFolderName; }

    // The second backup takes the first's bytes, then the first the file's, each written whole
    // through the replacement: a run killed at any point keeps every backup whole, and the file
    // itself is not touched.
    void RotateBackups(ManagedString* path)
    {
        const std::string file = Game::Utf8(path);
        const std::string folder = WithSlash(BackupFolder()) + RelativeFolder(file);
        try
        {
            Directory_CreateDirectory(nullptr, Game::Text(folder), nullptr);
            ManagedString* first = Game::Text(WorldBackupPath(path, 1));
            const auto copy = [](ManagedString* from, ManagedString* to) {
                ManagedArray* bytes = File_ReadAllBytes(nullptr, from, nullptr);
                return WriteReplacing(Game::Utf8(to), std::string(static_cast<const char*>(bytes->Elements()), size_t(bytes->length)));
            };
            if (File_Exists(nullptr, first, nullptr) != 0 && !copy(first, Game::Text(WorldBackupPath(path, 2))))
                return;
            copy(path, first);
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            Game::LogError(kWorldBackupFailedMessage + file + ": " + ExceptionText(wrapper.exception));
        }
    }

    ManagedXmlSerializer* NewWorldSerializer()
    {
        ManagedArray* extra = StepTypes_GetAll(nullptr, nullptr);
        auto* serializer = static_cast<ManagedXmlSerializer*>(NewManagedObject(&XmlSerializer_Class));
        XmlSerializer_ctor_Extra(serializer, TypeFromHandle(&WorldDocument_Class), extra, nullptr);
        return serializer;
    }

    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_String[] = {&::String_Class};
    ManagedClassRecord* const s_Load[] = {&::String_Class, &::Boolean_Class, &::String_Class, &::Boolean_Class};
    ManagedClassRecord* const s_Write[] = {&::String_Class, &::String_Class, &WorldDocument_Class};
    ManagedClassRecord* const s_Save[] = {&WorldDocument_Class, &::String_Class};
    ManagedClassRecord* const s_Stream[] = {&Stream_Class};
    ManagedClassRecord* const s_SaveXml[] = {&WorldDocument_Class, &Stream_Class};
    ManagedClassRecord* const s_Publish[] = {&::Object_Class, &WorldDocument_Class};
    ManagedClassRecord* const s_Thumbnail[] = {&::Object_Class, &::String_Class, &::String_Class};
    MethodRecord s_Methods[] = {
        WithParameterClasses(MakeMethod<&WorldFiles_SetRootFolder>("SetRootFolder", kStatic, &::Boolean_Class), s_String),
        WithParameterClasses(MakeMethod<&WorldFiles_LoadWorldFile>("LoadWorldFile", kStatic, &WorldDocument_Class), s_Load),
        WithParameterClasses(MakeMethod<&WorldFiles_WriteWorld>("WriteWorld", kStatic, &::Boolean_Class), s_Write),
        WithParameterClasses(MakeMethod<&WorldFiles_SaveWorldFile>("SaveWorldFile", kStatic, &::Boolean_Class), s_Save),
        WithParameterClasses(MakeMethod<&WorldFiles_LoadWorldXml>("LoadWorldXml", kStatic, &WorldDocument_Class), s_Stream),
        WithParameterClasses(MakeMethod<&WorldFiles_SaveWorldXml>("SaveWorldXml", kStatic), s_SaveXml),
        WithParameterClasses(MakeMethod<&WorldFiles_PublishWorld>("PublishWorld", kStatic, &::Object_Class), s_Publish),
        WithParameterClasses(MakeMethod<&WorldFiles_WriteThumbnail>("WriteThumbnail", kStatic, &::Boolean_Class), s_Thumbnail),
    };
}

WorldFiles_Statics* WorldFilesStatics() { return WidgetKit::StaticsOf<WorldFiles_Statics>(WorldFiles_Class); }

void SetWorldFileWriter(WorldFileWriter writer) { s_Writer = writer; }

std::string WorldBackupPath(ManagedString* path, int32_t which)
{
    const std::string file = Game::Utf8(path);
    std::string base = Game::Utf8(Path_GetFileNameWithoutExtension(nullptr, path, nullptr));
    const std::string extension = Game::Utf8(Path_GetExtension(nullptr, path, nullptr));
    return WithSlash(BackupFolder()) + RelativeFolder(file) + base + (which == 1 ? kWorldBackupSuffix1 : kWorldBackupSuffix2) + extension;
}

ManagedBool WorldFiles_SetRootFolder(void*, ManagedString* path, const MethodRecord*)
{
    if (path == nullptr || path->length == 0)
    {
        Game::LogError(kWorldRootRefusedMessage);
        WorldFilesStatics()->rootFolder = nullptr;
        return 0;
    }
    WorldFilesStatics()->rootFolder = path;
    return 1;
}

WorldDocument_Instance* WorldFiles_LoadWorldFile(void*, ManagedString* name, ManagedBool editing, ManagedString* folder, ManagedBool build,
                                                 const MethodRecord*)
{
    if (NameRefused(name))
        return nullptr;
    ManagedObjectHeader* stream = nullptr;
    // The data file a built-in world was read from, named when its text cannot be read.
    std::string builtInFile;
    if (!InEditor() && !IsUserFolder(folder))
    {
        Game::Log(kWorldLoadingBuiltInMessage + Game::Utf8(name));
        Object_Instance* asset = Resources_Load(nullptr, Game::Text(kBuiltInWorldPrefix + Game::Utf8(name)), TypeFromHandle(&VexelEngine::Object_Class), nullptr);
        if (!WidgetKit::Alive(asset))
        {
            Game::LogError(kWorldBuiltInMissingMessage + Game::Utf8(name) + " (folder " + Game::Utf8(folder) + ")");
            return nullptr;
        }
        if (!IsInstClass(asset, &TextAsset_Class))
        {
            Game::LogError(kWorldBuiltInWrongTypeMessage + std::string(asset->klass->name));
            return nullptr;
        }
        auto* memory = static_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
        MemoryStream_ctor_Bytes(memory, TextAsset_get_bytes(asset, nullptr), nullptr);
        stream = memory;
        builtInFile = Game::Utf8(Resources_SourceFileOf(nullptr, asset, nullptr));
    }
    else
    {
        ManagedString* path = Path_Combine(nullptr, folder, Game::Text(Game::Utf8(name) + kWorldFileExtension), nullptr);
        if (File_Exists(nullptr, path, nullptr) == 0)
        {
            Game::LogError(kWorldFileMissingMessage + Game::Utf8(path));
            return nullptr;
        }
        try
        {
            stream = File_OpenRead(nullptr, path, nullptr);
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            Game::LogError(kWorldUnreadableMessage + Game::Utf8(path) + ": " + ExceptionText(wrapper.exception));
            return nullptr;
        }
    }
    WorldDocument_Instance* document = WorldFiles_LoadWorldXml(nullptr, stream, nullptr);
    StreamClose(stream);
    if (document == nullptr)
        Game::LogError(kWorldNotLoadedMessage + Game::Utf8(name) + (builtInFile.empty() ? std::string() : kWorldBuiltInFromMessage + builtInFile + ")"));
    else if (build != 0 && document->world != nullptr)
        WorldFiles_BuildWorldObjects(nullptr, document->world, editing, nullptr);
    return document;
}

ManagedBool WorldFiles_WriteWorld(void*, ManagedString* name, ManagedString* folder, WorldDocument_Instance* document, const MethodRecord*)
{
    NullCheck(document);
    if (NameRefused(name))
        return 0;
    ManagedString* fileName = Game::Text(Game::Utf8(name) + kWorldFileExtension);
    ManagedString* path = Path_Combine(nullptr, folder, fileName, nullptr);
    // The checked name holds no separator, so the joined path names a file of the folder itself.
    if (String_op_Equality(nullptr, Path_GetFileName(nullptr, path, nullptr), fileName, nullptr) == 0)
    {
        Game::LogError(kWorldNameRefusedMessage + Game::Utf8(name));
        return 0;
    }
    if (document->world != nullptr)
        document->world->world_version = WorldDataCurrentVersion();
    return WorldFiles_SaveWorldFile(nullptr, document, path, nullptr);
}

ManagedBool WorldFiles_SaveWorldFile(void*, WorldDocument_Instance* document, ManagedString* path, const MethodRecord*)
{
    NullCheck(path);
    std::string bytes;
    try
    {
        auto* memory = static_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
        MemoryStream_ctor_Default(memory, nullptr);
        WorldFiles_SaveWorldXml(nullptr, document, memory, nullptr);
        ManagedArray* array = MemoryStream_ToArray(memory, nullptr);
        bytes.assign(static_cast<const char*>(array->Elements()), size_t(array->length));
    }
    catch (const KavrelExceptionWrapper& wrapper)
    {
        Game::LogError(kWorldSaveFailedMessage + Game::Utf8(path) + ": " + ExceptionText(wrapper.exception));
        return 0;
    }
    const std::string target = Game::Utf8(path);
    // A run killed while it wrote this world leaves its temporary files beside the file.
    const size_t slash = target.find_last_of('/');
    if (slash != std::string::npos)
        RemoveStaleReplacingFiles(target.substr(0, slash), target.substr(slash + 1) + ".");
    if (File_Exists(nullptr, path, nullptr) != 0 && !InEditor() && WorldFilesStatics()->rootFolder != nullptr)
        RotateBackups(path);
    if (WriteReplacing(target, bytes))
        return 1;
    Game::Log(kWorldFallbackMessage + target + kWorldFallbackSuffix);
    if (WriteReplacing(target + kWorldFallbackSuffix, bytes))
        return 1;
    Game::LogError(kWorldSaveFailedMessage + target);
    return 0;
}

WorldDocument_Instance* WorldFiles_LoadWorldXml(void*, ManagedObjectHeader* stream, const MethodRecord*)
{
    if (stream == nullptr || StreamGetLength(stream) == 0)
    {
        Game::LogError(kWorldEmptyStreamMessage);
        return nullptr;
    }
    try
    {
        ManagedObjectHeader* read = XmlSerializer_Deserialize(NewWorldSerializer(), stream, nullptr);
        return IsInst<WorldDocument_Instance>(read, &WorldDocument_Class);
    }
    catch (const KavrelExceptionWrapper& wrapper)
    {
        Game::LogError(kWorldUnreadableMessage + ExceptionText(wrapper.exception));
        return nullptr;
    }
}

void WorldFiles_SaveWorldXml(void*, WorldDocument_Instance* document, ManagedObjectHeader* stream, const MethodRecord*)
{
    NullCheck(stream);
    auto* memory = static_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
    MemoryStream_ctor_Default(memory, nullptr);
    auto* settings = static_cast<ManagedXmlWriterSettings*>(NewManagedObject(&XmlWriterSettings_Class));
    XmlWriterSettings_ctor(settings, nullptr);
    XmlWriterSettings_set_Indent(settings, 1, nullptr);
    ManagedXmlWriter* writer = XmlWriter_Create(nullptr, memory, settings, nullptr);
    XmlSerializer_Serialize_Writer(NewWorldSerializer(), writer, document, nullptr);
    XmlWriter_Close(writer, nullptr);
    ManagedArray* written = MemoryStream_ToArray(memory, nullptr);
    const std::string text = WithTypedRootSteps(std::string(static_cast<const char*>(written->Elements()), size_t(written->length)));
    StreamWriteBytes(stream, text.data(), text.size());
}

std::string WithTypedRootSteps(const std::string& xml)
{
    // The serializer names a record's type only where it differs from the declared one, so the
    // root event of each step collection (declared a StepEvent) comes without it. Element text
    // and attribute values hold '<' only escaped, so "<steps>" and "<root" are tags here.
    const std::string steps = std::string("<") + WorldXml::kSteps + ">";
    const std::string root = std::string("<") + WorldXml::kRoot;
    const std::string type = std::string(" ") + WorldXml::kXsiType + "=\"" + WorldXml::kStepEvent + "\"";
    std::string out;
    out.reserve(xml.size() + type.size());
    size_t from = 0;
    for (size_t at = xml.find(steps); at != std::string::npos; at = xml.find(steps, at + steps.size()))
    {
        const size_t element = xml.find('<', at + steps.size());
        if (element == std::string::npos || xml.compare(element, root.size(), root) != 0 || element + root.size() >= xml.size())
            continue;
        const char after = xml[element + root.size()];
        const size_t end = xml.find('>', element);
        if ((after != ' ' && after != '>' && after != '/') || end == std::string::npos ||
            xml.substr(element, end - element).find(std::string(WorldXml::kXsiType) + "=") != std::string::npos)
            continue;
        out.append(xml, from, element + root.size() - from);
        out += type;
        from = element + root.size();
    }
    out.append(xml, from, std::string::npos);
    return out;
}

ManagedObjectHeader* WorldFiles_PublishWorld(void*, ManagedObjectHeader* context, WorldDocument_Instance* document, const MethodRecord*)
{
    NullCheck(document);
    if (document->world != nullptr)
        document->world->world_version = WorldDataCurrentVersion();
    return PlatformServices_PublishWorld(nullptr, context, document, nullptr);
}

ManagedBool WorldFiles_WriteThumbnail(void*, ManagedArray* bytes, ManagedString* name, ManagedString* folder, const MethodRecord*)
{
    NullCheck(bytes);
    if (folder != nullptr && String_Contains(folder, Game::Text(kBuiltInWorldsFolder), nullptr) != 0)
        return 0;
    if (NameRefused(name))
        return 0;
    ManagedString* path = Path_Combine(nullptr, folder, Game::Text(Game::Utf8(name) + kWorldThumbnailExtension), nullptr);
    return WriteReplacing(Game::Utf8(path), std::string(static_cast<const char*>(bytes->Elements()), size_t(bytes->length))) ? 1 : 0;
}

void DefineWorldFilesClass(ManagedImage* image)
{
    ManagedClassBuilder builder(image, WorldFiles_Class, "", "WorldFiles", &::Object_Class, sizeof(ManagedObjectHeader));
    builder.StaticField("rootFolder", offsetof(WorldFiles_Statics, rootFolder), kTypeString, &::String_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(WorldFiles_Statics));
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    DefineWorldPreparationMethods(builder);
}
