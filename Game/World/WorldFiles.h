// WorldFiles: world names to WorldDocuments and back. Built-in worlds are text assets of the
// resources; user worlds are files under the root folder. Saving keeps two rolling backups (kept
// per folder relative to the root, so same-named worlds of two folders keep their own), writes
// every file (backups and thumbnails included) through the platform's whole-file replacement, so
// a failed write or a killed run leaves the old file whole, and falls back to a second file name
// when the regular one cannot be written.
#pragma once
#include <string>
#include "Game/World/WorldDocument.h"
#include "Game/World/WorldData.h"

constexpr const char* kBuiltInWorldPrefix = "Worlds/";
constexpr const char* kWorldBackupFolderName = "WorldBackups";
constexpr const char* kWorldBackupSuffix1 = "_backup1";
constexpr const char* kWorldBackupSuffix2 = "_backup2";
constexpr const char* kWorldFallbackSuffix = ".fallback";
constexpr const char* kWorldThumbnailExtension = ".png";
// Backups of a world outside the root folder go under this folder of the backup folder.
constexpr const char* kWorldBackupExternalFolder = "_outside";

constexpr const char* kWorldRootRefusedMessage = "WorldFiles: an empty root folder is refused; no world is a user world.";
constexpr const char* kWorldNameRefusedMessage = "WorldFiles: refused world name ";
constexpr const char* kWorldLoadingBuiltInMessage = "WorldFiles: loading the built-in world ";
constexpr const char* kWorldBuiltInMissingMessage = "WorldFiles: no built-in world ";
constexpr const char* kWorldBuiltInWrongTypeMessage = "WorldFiles: the built-in world is not a text asset but a ";
constexpr const char* kWorldFileMissingMessage = "WorldFiles: no world file at ";
constexpr const char* kWorldEmptyStreamMessage = "WorldFiles: the world stream is empty.";
constexpr const char* kWorldUnreadableMessage = "WorldFiles: the world cannot be read: ";
constexpr const char* kWorldNotLoadedMessage = "WorldFiles: the world was not loaded: ";
// Follows the name of a built-in world that was not loaded, before the data file it came from.
constexpr const char* kWorldBuiltInFromMessage = " (built-in, read from ";
constexpr const char* kWorldWriteFailedMessage = "WorldFiles: the world cannot be written to ";
constexpr const char* kWorldFallbackMessage = "WorldFiles: saving to the fallback file instead: ";
constexpr const char* kWorldSaveFailedMessage = "WorldFiles: the world was not saved: ";
constexpr const char* kWorldBackupFailedMessage = "WorldFiles: the backup failed: ";

struct WorldFiles_Statics
{
    ManagedString* rootFolder;  // null until a non-empty one is set
};

extern ManagedClassRecord WorldFiles_Class;

WorldFiles_Statics* WorldFilesStatics();

// Sets the root folder of user data; an empty or null path is refused with an error (false).
ManagedBool WorldFiles_SetRootFolder(void*, ManagedString* path, const MethodRecord* method);
WorldDocument_Instance* WorldFiles_LoadWorldFile(void*, ManagedString* name, ManagedBool editing, ManagedString* folder, ManagedBool build,
                                                 const MethodRecord* method);
// Saves folder/name + extension with the current version; false when nothing could be written.
ManagedBool WorldFiles_WriteWorld(void*, ManagedString* name, ManagedString* folder, WorldDocument_Instance* document, const MethodRecord* method);
ManagedBool WorldFiles_SaveWorldFile(void*, WorldDocument_Instance* document, ManagedString* path, const MethodRecord* method);
WorldDocument_Instance* WorldFiles_LoadWorldXml(void*, ManagedObjectHeader* stream, const MethodRecord* method);
// Raises what the serializer raises. Every step element names its step type with xsi:type, the
// root event of the step collection included.
void WorldFiles_SaveWorldXml(void*, WorldDocument_Instance* document, ManagedObjectHeader* stream, const MethodRecord* method);
ManagedObjectHeader* WorldFiles_PublishWorld(void*, ManagedObjectHeader* context, WorldDocument_Instance* document, const MethodRecord* method);
ManagedBool WorldFiles_WriteThumbnail(void*, ManagedArray* bytes, ManagedString* name, ManagedString* folder, const MethodRecord* method);
// The preparation (WorldPreparation.cpp): every definition's template built or adopted, the sky
// links resolved, each pattern's static pieces merged (not while editing), the templates' pieces
// given their index and size, the patterns counted and checked; then the world is prepared.
void WorldFiles_BuildWorldObjects(void*, WorldData_Instance* world, ManagedBool editing, const MethodRecord* method);
void WorldFiles_BuildWorldObjectsUnder(void*, WorldData_Instance* world, VexelEngine::Transform_Instance* parent, ManagedBool editing,
                                       const MethodRecord* method);
WorldData_Instance* WorldFiles_AdoptSceneObjects(void*, WorldData_Instance* world, const MethodRecord* method);
VexelEngine::Object_Instance* WorldFiles_ResolveAssetLink(void*, AssetLink_Instance* link, const MethodRecord* method);
void WorldFiles_MergePatternPieces(void*, WorldData_Instance* world, const MethodRecord* method);
void WorldFiles_PrepareObjectComponents(void*, WorldData_Instance* world, const MethodRecord* method);
void WorldFiles_LinkChildren(void*, WorldData_Instance* world, const MethodRecord* method);
void DefineWorldPreparationMethods(ManagedClassBuilder& builder);

constexpr const char* kMergedPatternName = "PatternPieces";
constexpr float kMergedPatternCost = 2.0f;
constexpr float kMergedPatternParkStep = 1500.0f;
constexpr const char* kPrepareBuildingMessage = "WorldFiles: preparing the world ";
constexpr const char* kPrepareBuildFailedMessage = "WorldFiles: no template for the definition at ";
constexpr const char* kPrepareNoPrebuiltMessage = "WorldFiles: the scene holds no prebuilt world.";
constexpr const char* kPrepareNoTemplatesMessage = "WorldFiles: the prebuilt world has no templates.";
constexpr const char* kPrepareCountMismatchMessage = "WorldFiles: the prebuilt world's templates do not match the definitions: ";
// The adoption: "<prefix><world> takes the scene's <n> prebuilt templates".
constexpr const char* kPrepareAdoptedMessage = "WorldFiles: the world ";
constexpr const char* kPrepareAdoptedSuffix = " prebuilt templates";
constexpr const char* kPrepareNoInstanceMessage = "WorldFiles: the definition has no template: ";
constexpr const char* kPrepareNoPieceMessage = "WorldFiles: the template has no SpawnedObject: ";
constexpr const char* kPrepareEmptySlotMessage = "WorldFiles: a child slot of the template is empty: ";
constexpr const char* kPrepareUnknownChildMessage = "WorldFiles: a child placement names no definition: ";
constexpr const char* kPrepareMissingPlacementMessage = "WorldFiles: a child placement is missing: ";
constexpr const char* kPrepareBadCellMessage = "WorldFiles: a pattern cell lies outside the grid and places nothing: world ";

// The world XML with xsi:type="StepEvent" on the root event of each step collection that does
// not name its type yet; the rest byte for byte as it was.
std::string WithTypedRootSteps(const std::string& xml);

// The first and second backup paths of a world file.
std::string WorldBackupPath(ManagedString* path, int32_t which);

// The replacement of a whole file by the bytes, true when the file holds them (a test seam: a
// writer that fails or stops). Null restores the platform's whole-file replacement.
using WorldFileWriter = bool (*)(const std::string& path, const void* bytes, size_t count);
void SetWorldFileWriter(WorldFileWriter writer);

void DefineWorldFilesClass(ManagedImage* image);
