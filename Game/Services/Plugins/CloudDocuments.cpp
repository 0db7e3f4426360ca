#include "Game/Services/Plugins/CloudDocuments.h"
#include "Game/Services/Plugins/NativePlugin.h"

ManagedClassRecord CloudDocuments_Class;
ManagedClassRecord CloudOperation_Class;

namespace
{
    using AvailableEntry = int (*)();
    using NameEntry = int (*)(const char*);
    using WriteEntry = int (*)(const char*, const uint8_t*, int);
    using HandleEntry = int (*)(int);
    using ErrorEntry = int (*)(int, int*);
    using CopyEntry = int (*)(int, uint8_t*, int);
    using ReleaseEntry = void (*)(int);

    CloudOperation_Instance* NewOperation(int handle)
    {
        auto* operation = static_cast<CloudOperation_Instance*>(NewManagedObject(&CloudOperation_Class));
        operation->handle = handle;
        return operation;
    }

    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_Name[] = {&::String_Class};
    MethodRecord s_Methods[] = {
        MakeMethod<&CloudDocuments_IsAvailable>("IsAvailable", kStatic, &::Boolean_Class),
        WithParameterClasses(MakeMethod<&CloudDocuments_Exists>("Exists", kStatic, &CloudOperation_Class), s_Name),
        WithParameterClasses(MakeMethod<&CloudDocuments_Read>("Read", kStatic, &CloudOperation_Class), s_Name),
        MakeMethod<&CloudDocuments_Write>("Write", kStatic, &CloudOperation_Class),
    };
    MethodRecord s_Poll = MakeMethod<&CloudOperation_Poll>("Poll", 0, &::Boolean_Class);
}

ManagedBool CloudDocuments_IsAvailable(void*, const MethodRecord*)
{
    return GamePlugins::Entry<AvailableEntry>("CloudDocs_IsAvailable")() != 0 ? 1 : 0;
}

CloudOperation_Instance* CloudDocuments_Exists(void*, ManagedString* name, const MethodRecord*)
{
    GamePlugins::Utf8Copy text(name);
    return NewOperation(GamePlugins::Entry<NameEntry>("CloudDocs_DocumentExists")(text.Get()));
}

CloudOperation_Instance* CloudDocuments_Read(void*, ManagedString* name, const MethodRecord*)
{
    GamePlugins::Utf8Copy text(name);
    return NewOperation(GamePlugins::Entry<NameEntry>("CloudDocs_ReadDocument")(text.Get()));
}

CloudOperation_Instance* CloudDocuments_Write(void*, ManagedString* name, ManagedArray* bytes, const MethodRecord*)
{
    if (bytes == nullptr)
        RaiseManagedException(GetArgumentNullException("bytes"));
    WriteEntry write = GamePlugins::Entry<WriteEntry>("CloudDocs_WriteDocument");
    GamePlugins::Utf8Copy text(name);
    return NewOperation(write(text.Get(), bytes->Data<uint8_t>(), bytes->GetLength()));
}

ManagedBool CloudOperation_Poll(CloudOperation_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->finished != 0)
        return 1;
    const int handle = self->handle;
    if (GamePlugins::Entry<HandleEntry>("CloudDocs_IsFinished")(handle) == 0)
        return 0;
    self->result = GamePlugins::Entry<HandleEntry>("CloudDocs_GetResult")(handle) != 0 ? 1 : 0;
    int code = 0;
    self->hasErrorCode = GamePlugins::Entry<ErrorEntry>("CloudDocs_GetErrorCode")(handle, &code) != 0 ? 1 : 0;
    self->errorCode = self->hasErrorCode != 0 ? code : 0;
    const int length = GamePlugins::Entry<HandleEntry>("CloudDocs_GetDataLength")(handle);
    if (length >= 0)
    {
        ManagedArray* data = NewManagedArray(ArrayClassOf(&::Byte_Class), length);
        const int copied = GamePlugins::Entry<CopyEntry>("CloudDocs_CopyData")(handle, data->Data<uint8_t>(), length);
        // The bridge gave fewer bytes than it announced: a read that did not complete whole.
        self->data = copied == length ? data : nullptr;
    }
    GamePlugins::Entry<ReleaseEntry>("CloudDocs_Release")(handle);
    self->handle = 0;
    self->finished = 1;
    return 1;
}

void DefineCloudDocumentsClasses(ManagedImage* image)
{
    ManagedClassBuilder statics(image, CloudDocuments_Class, "", "CloudDocuments", &::Object_Class, sizeof(ManagedObjectHeader));
    statics.Sealed();
    for (MethodRecord& method : s_Methods)
        statics.Method(method);
    using T = CloudOperation_Instance;
    ManagedClassRecord* bytes = ArrayClassOf(&::Byte_Class);
    ManagedClassBuilder(image, CloudOperation_Class, "", "CloudOperation", &::Object_Class, sizeof(T))
        .Sealed()
        .Field("handle", offsetof(T, handle), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("finished", offsetof(T, finished), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("result", offsetof(T, result), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("data", offsetof(T, data), kTypeSzArray, bytes, kFieldAttrPublic)
        .Field("hasErrorCode", offsetof(T, hasErrorCode), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("errorCode", offsetof(T, errorCode), kTypeI4, &::Int32_Class, kFieldAttrPublic)
        .Method(s_Poll);
}
