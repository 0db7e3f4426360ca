// System.IO's static file-system classes over POSIX: File (exists, whole-file reads and writes,
// copy, delete, open), Directory (exists, create with its parents, list, delete) with the
// DirectoryInfo that CreateDirectory answers, and Path (combine and the parts of a path, "/" as the
// separator). Failures raise the exceptions of RaiseFileSystemError; a null path raises
// ArgumentNullException, an empty one or one with a NUL unit ArgumentException.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

extern ManagedClassRecord File_Class;
extern ManagedClassRecord Directory_Class;
extern ManagedClassRecord DirectoryInfo_Class;
extern ManagedClassRecord Path_Class;

struct ManagedDirectoryInfo : ManagedObjectHeader
{
    ManagedString* FullPath;
};

// Exists answers false (never raises) for null, empty or unusable paths and for folders.
ManagedBool File_Exists(void*, ManagedString* path, const MethodRecord* method);
ManagedArray* File_ReadAllBytes(void*, ManagedString* path, const MethodRecord* method);
// Creates or replaces the file; a null array raises ArgumentNullException.
void File_WriteAllBytes(void*, ManagedString* path, ManagedArray* bytes, const MethodRecord* method);
// UTF-8 (a leading byte-order mark skipped); WriteAllText and AppendAllText write UTF-8 without one.
ManagedString* File_ReadAllText(void*, ManagedString* path, const MethodRecord* method);
void File_WriteAllText(void*, ManagedString* path, ManagedString* text, const MethodRecord* method);
void File_AppendAllText(void*, ManagedString* path, ManagedString* text, const MethodRecord* method);
// Copy(source, destination, overwrite): an existing destination without overwrite raises IOException.
void File_Copy(void*, ManagedString* source, ManagedString* destination, ManagedBool overwrite, const MethodRecord* method);
// A missing file is no error; a missing folder on its path is.
void File_Delete(void*, ManagedString* path, const MethodRecord* method);
ManagedObjectHeader* File_OpenRead(void*, ManagedString* path, const MethodRecord* method);
// Create: created or truncated, read and write; Open(path, mode) as FileStream(path, mode).
ManagedObjectHeader* File_Create(void*, ManagedString* path, const MethodRecord* method);
ManagedObjectHeader* File_Open(void*, ManagedString* path, int32_t mode, const MethodRecord* method);
// A StreamWriter that appends (created when missing).
ManagedObjectHeader* File_AppendText(void*, ManagedString* path, const MethodRecord* method);

ManagedBool Directory_Exists(void*, ManagedString* path, const MethodRecord* method);
// Creates the folder and every missing parent; an existing folder is no error, a file in the way is.
ManagedDirectoryInfo* Directory_CreateDirectory(void*, ManagedString* path, const MethodRecord* method);
// The paths (folder + "/" + name) of the folder's files, or of those whose name matches the
// pattern ("*" any units, "?" one), sorted by ordinal name.
ManagedArray* Directory_GetFiles(void*, ManagedString* path, const MethodRecord* method);
ManagedArray* Directory_GetFiles_Pattern(void*, ManagedString* path, ManagedString* pattern, const MethodRecord* method);
ManagedArray* Directory_GetDirectories(void*, ManagedString* path, const MethodRecord* method);
// Delete(path, recursive): a folder that is not empty without recursive raises IOException.
void Directory_Delete(void*, ManagedString* path, ManagedBool recursive, const MethodRecord* method);

// Combine(a, b): b when it is rooted or a is empty, else a and b with one "/" between them.
ManagedString* Path_Combine(void*, ManagedString* a, ManagedString* b, const MethodRecord* method);
// The last part after "/"; without its extension; its extension with the dot ("" when none); the
// part before the last "/" ("" for a name without a folder, null for null and for a root).
ManagedString* Path_GetFileName(void*, ManagedString* path, const MethodRecord* method);
ManagedString* Path_GetFileNameWithoutExtension(void*, ManagedString* path, const MethodRecord* method);
ManagedString* Path_GetExtension(void*, ManagedString* path, const MethodRecord* method);
ManagedString* Path_GetDirectoryName(void*, ManagedString* path, const MethodRecord* method);

void DefineFileSystemClasses(ManagedImage* image);
