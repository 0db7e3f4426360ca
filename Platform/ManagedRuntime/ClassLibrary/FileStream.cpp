// System.IO.FileStream over a POSIX file descriptor (reads and writes go straight to the file),
// with System.IO.FileMode and FileAccess.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/ClassLibrary/Streams.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

ManagedClassRecord FileStream_Class;
ManagedClassRecord FileMode_Class;
ManagedClassRecord FileAccess_Class;

namespace
{
    struct PathText
    {
        explicit PathText(ManagedString* path)
        {
            if (path == nullptr)
                RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: path"));
            char* utf8 = StringToUtf8(path);
            text = utf8;
            FreeNative(utf8);
            if (text.empty())
                RaiseManagedException(GetArgumentException("Empty path name is not legal.\nParameter name: path"));
            if (text.size() != std::char_traits<char>::length(text.c_str()) || static_cast<size_t>(path->length) > text.size())
                RaiseManagedException(GetArgumentException("Illegal characters in path."));
        }
        std::string text;
    };

    ManagedFileStream* CheckOpen(ManagedFileStream* self)
    {
        NullCheck(self);
        if (self->_fd < 0)
            RaiseObjectDisposed("FileStream");
        return self;
    }

    [[noreturn]] void RaiseCallFailed(ManagedFileStream* self, int error)
    {
        char* path = StringToUtf8(self->_name);
        const std::string text = path != nullptr ? path : "";
        FreeNative(path);
        RaiseFileSystemError(error, text.c_str());
    }

    void CheckRange(ManagedArray* buffer, int32_t offset, int32_t count)
    {
        if (buffer == nullptr)
            RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: buffer"));
        if (offset < 0 || count < 0 || offset > buffer->GetLength() - count)
            RaiseManagedException(GetArgumentException("Offset and length were out of bounds for the array."));
    }

    ManagedBool FileStream_get_CanRead(ManagedFileStream* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->_fd >= 0 && (self->_access & FileAccess_Read) != 0 ? 1 : 0;
    }

    ManagedBool FileStream_get_CanWrite(ManagedFileStream* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->_fd >= 0 && (self->_access & FileAccess_Write) != 0 ? 1 : 0;
    }
}

ManagedFileStream* OpenFileStream(ManagedString* path, int32_t mode, int32_t access)
{
    auto* stream = static_cast<ManagedFileStream*>(NewManagedObject(&FileStream_Class));
    FileStream_ctor_Access(stream, path, mode, access, nullptr);
    return stream;
}

void FileStream_ctor(ManagedFileStream* self, ManagedString* path, int32_t mode, const MethodRecord* method)
{
    FileStream_ctor_Access(self, path, mode, mode == FileMode_Append ? FileAccess_Write : FileAccess_ReadWrite, method);
}

void FileStream_ctor_Access(ManagedFileStream* self, ManagedString* path, int32_t mode, int32_t access, const MethodRecord*)
{
    NullCheck(self);
    const PathText file(path);
    if (mode < FileMode_CreateNew || mode > FileMode_Append)
        RaiseManagedException(GetArgumentOutOfRangeException("Enum value was out of legal range.\nParameter name: mode"));
    if (access < FileAccess_Read || access > FileAccess_ReadWrite)
        RaiseManagedException(GetArgumentOutOfRangeException("Enum value was out of legal range.\nParameter name: access"));
    const bool writes = (access & FileAccess_Write) != 0;
    if (!writes && mode != FileMode_Open && mode != FileMode_OpenOrCreate)
        RaiseManagedException(GetArgumentException("Combining FileMode and FileAccess is invalid: the mode writes, the access does not."));
    int flags = access == FileAccess_Read ? O_RDONLY : access == FileAccess_Write ? O_WRONLY : O_RDWR;
    switch (mode)
    {
        case FileMode_CreateNew: flags |= O_CREAT | O_EXCL; break;
        case FileMode_Create: flags |= O_CREAT | O_TRUNC; break;
        case FileMode_OpenOrCreate: flags |= O_CREAT; break;
        case FileMode_Truncate: flags |= O_TRUNC; break;
        case FileMode_Append: flags |= O_CREAT | O_APPEND; break;
        default: break;
    }
    const int fd = open(file.text.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0)
        RaiseFileSystemError(errno, file.text.c_str());
    struct stat status;
    if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode))
    {
        close(fd);
        RaiseFileSystemError(EACCES, file.text.c_str());
    }
    self->_name = path;
    self->_fd = fd;
    self->_access = access;
}

int32_t FileStream_Read(ManagedFileStream* self, ManagedArray* buffer, int32_t offset, int32_t count, const MethodRecord*)
{
    CheckOpen(self);
    CheckRange(buffer, offset, count);
    if ((self->_access & FileAccess_Read) == 0)
        RaiseManagedException(GetNotSupportedException("Stream does not support reading."));
    for (;;)
    {
        const ssize_t read = ::read(self->_fd, buffer->Data<uint8_t>() + offset, size_t(count));
        if (read >= 0)
            return int32_t(read);
        if (errno != EINTR)
            RaiseCallFailed(self, errno);
    }
}

void FileStream_Write(ManagedFileStream* self, ManagedArray* buffer, int32_t offset, int32_t count, const MethodRecord*)
{
    CheckOpen(self);
    CheckRange(buffer, offset, count);
    if ((self->_access & FileAccess_Write) == 0)
        RaiseManagedException(GetNotSupportedException("Stream does not support writing."));
    const uint8_t* bytes = buffer->Data<uint8_t>() + offset;
    size_t left = size_t(count);
    while (left > 0)
    {
        const ssize_t written = ::write(self->_fd, bytes, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            RaiseCallFailed(self, written < 0 ? errno : EIO);
        bytes += written;
        left -= size_t(written);
    }
}

int64_t FileStream_get_Length(ManagedFileStream* self, const MethodRecord*)
{
    CheckOpen(self);
    struct stat status;
    if (fstat(self->_fd, &status) != 0)
        RaiseCallFailed(self, errno);
    return int64_t(status.st_size);
}

int64_t FileStream_get_Position(ManagedFileStream* self, const MethodRecord*)
{
    CheckOpen(self);
    const off_t position = lseek(self->_fd, 0, SEEK_CUR);
    if (position < 0)
        RaiseCallFailed(self, errno);
    return int64_t(position);
}

void FileStream_set_Position(ManagedFileStream* self, int64_t position, const MethodRecord*)
{
    CheckOpen(self);
    if (position < 0)
        RaiseManagedException(GetArgumentOutOfRangeException("Non-negative number required.\nParameter name: value"));
    if (lseek(self->_fd, off_t(position), SEEK_SET) < 0)
        RaiseCallFailed(self, errno);
}

void FileStream_Close(ManagedFileStream* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->_fd >= 0)
        close(self->_fd);
    self->_fd = -1;
}

namespace
{
    constexpr uint32_t kVirtual = kMethodVirtual;
    ManagedClassRecord* const s_ModeParameters[] = {&String_Class, &FileMode_Class};
    MethodRecord s_Ctor = WithParameterClasses(MakeMethod<&FileStream_ctor>(".ctor"), s_ModeParameters);
    MethodRecord s_CtorAccess = MakeMethod<&FileStream_ctor_Access>(".ctor");
    MethodRecord s_Close = MakeMethod<&FileStream_Close>("Close", kVirtual);
    MethodRecord s_Read = MakeMethod<&FileStream_Read>("Read", kVirtual, &Int32_Class);
    MethodRecord s_Write = MakeMethod<&FileStream_Write>("Write", kVirtual);
    MethodRecord s_GetLength = MakeMethod<&FileStream_get_Length>("get_Length", kVirtual, &Int64_Class);
    MethodRecord s_GetPosition = MakeMethod<&FileStream_get_Position>("get_Position", kVirtual, &Int64_Class);
    MethodRecord s_SetPosition = MakeMethod<&FileStream_set_Position>("set_Position", kVirtual);
    MethodRecord s_GetCanRead = MakeMethod<&FileStream_get_CanRead>("get_CanRead", kVirtual, &Boolean_Class);
    MethodRecord s_GetCanWrite = MakeMethod<&FileStream_get_CanWrite>("get_CanWrite", kVirtual, &Boolean_Class);
    // A stream that nothing closed releases its descriptor when it is collected.
    void FileStream_Finalize(ManagedFileStream* self, const MethodRecord* method) { FileStream_Close(self, method); }
    MethodRecord s_Finalize = MakeMethod<&FileStream_Finalize>("Finalize", kVirtual);
}

void DefineFileStreamClasses(ManagedImage* image)
{
    static const ManagedEnumMember kModes[] = {{"CreateNew", FileMode_CreateNew}, {"Create", FileMode_Create},     {"Open", FileMode_Open},
                                               {"OpenOrCreate", FileMode_OpenOrCreate}, {"Truncate", FileMode_Truncate}, {"Append", FileMode_Append}};
    static const ManagedEnumMember kAccess[] = {{"Read", FileAccess_Read}, {"Write", FileAccess_Write}, {"ReadWrite", FileAccess_ReadWrite}};
    ManagedClassBuilder(image, FileMode_Class, "System.IO", "FileMode", &Enum_Class, 0).Enum(&Int32_Class).Sealed().EnumMembers(kModes)
        .Field("value__", sizeof(ManagedObjectHeader), kTypeI4, &Int32_Class);
    ManagedClassBuilder(image, FileAccess_Class, "System.IO", "FileAccess", &Enum_Class, 0).Enum(&Int32_Class).Sealed().EnumMembers(kAccess)
        .Field("value__", sizeof(ManagedObjectHeader), kTypeI4, &Int32_Class);
    ManagedClassBuilder(image, FileStream_Class, "System.IO", "FileStream", &Stream_Class, sizeof(ManagedFileStream))
        .Field("_fileName", offsetof(ManagedFileStream, _name), kTypeString, &String_Class, kFieldAttrPrivate)
        .Field("_handle", offsetof(ManagedFileStream, _fd), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_access", offsetof(ManagedFileStream, _access), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Method(s_CtorAccess)
        .Virtual(kSlotFinalize, s_Finalize)
        .Virtual(kSlotStreamClose, s_Close)
        .Virtual(kSlotStreamRead, s_Read)
        .Virtual(kSlotStreamWrite, s_Write)
        .Virtual(kSlotStreamGetLength, s_GetLength)
        .Virtual(kSlotStreamGetPosition, s_GetPosition)
        .Virtual(kSlotStreamSetPosition, s_SetPosition)
        .Virtual(kSlotStreamGetCanRead, s_GetCanRead)
        .Virtual(kSlotStreamGetCanWrite, s_GetCanWrite);
}
