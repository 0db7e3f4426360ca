// Reads arbitrary bytes with the class library's XmlSerializer, as a script reads a save file: one
// byte choosing the root type (bits 0-1: the save-entry list, the save-entry array, the world
// document, or a step tree whose derived records nest in one another's lists), then the document.
// A read either answers a value or raises InvalidOperationException; a value read is written,
// and what was written reads back and writes the same bytes again.
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/ClassLibrary/Streams.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlSerializer.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/XmlTestRecords.h"

namespace
{
    using namespace XmlTestRecords;

    // The serializers of the four roots, behind handles (made once; the collector keeps them).
    std::array<uint32_t, 4> s_Serializers;

    ManagedXmlSerializer* NewSerializer(ManagedClassRecord* type, std::initializer_list<ManagedClassRecord*> extraTypes)
    {
        ManagedArray* extras = NewManagedArray(ArrayClassOf(&Type_Class), int32_t(extraTypes.size()));
        int32_t i = 0;
        for (ManagedClassRecord* klass : extraTypes)
            extras->At<ManagedObjectHeader*>(i++) = TypeFromHandle(klass);
        auto* serializer = static_cast<ManagedXmlSerializer*>(NewManagedObject(&XmlSerializer_Class));
        XmlSerializer_ctor_Extra(serializer, TypeFromHandle(type), extras, nullptr);
        return serializer;
    }

    ManagedObjectHeader* Read(ManagedXmlSerializer* serializer, const void* bytes, size_t size)
    {
        ManagedArray* array = NewManagedArray(ArrayClassOf(&Byte_Class), int32_t(size));
        if (size > 0)
            std::memcpy(array->Elements(), bytes, size);
        auto* stream = static_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
        MemoryStream_ctor_Bytes(stream, array, nullptr);
        return XmlSerializer_Deserialize(serializer, stream, nullptr);
    }

    std::string Write(ManagedXmlSerializer* serializer, ManagedObjectHeader* value)
    {
        auto* stream = static_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
        MemoryStream_ctor_Default(stream, nullptr);
        XmlSerializer_Serialize(serializer, stream, value, nullptr);
        ManagedArray* bytes = MemoryStream_ToArray(stream, nullptr);
        return std::string(bytes->Data<char>(), size_t(bytes->GetLength()));
    }

    // Runs the body; a managed raise other than InvalidOperationException traps. False when it raised.
    template<class F>
    bool Cleanly(F body)
    {
        try
        {
            body();
            return true;
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            if (wrapper.exception == nullptr || wrapper.exception->klass != &InvalidOperationException_Class)
                __builtin_trap();
            return false;
        }
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    // The program's metadata file also holds the engine script assembly's rows.
    RegisterScriptApiMetadata();
    if (!ManagedRuntimeStart(VEXEL_MANAGED_METADATA_FILE))
        __builtin_trap();  // the runtime itself did not start
    s_Serializers = {
        GCHandleNew(NewSerializer(SaveEntryListClass(), {}), false),
        GCHandleNew(NewSerializer(ArrayClassOf(&SaveEntry_Class), {}), false),
        GCHandleNew(NewSerializer(&WorldDocument_Class, {&WaitStep_Class, &StepEvent_Class}), false),
        GCHandleNew(NewSerializer(&StepEvent_Class, {&WaitStep_Class}), false),
    };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    auto* serializer = static_cast<ManagedXmlSerializer*>(GCHandleGetTarget(s_Serializers[data[0] & 3]));
    ManagedObjectHeader* value = nullptr;
    if (!Cleanly([&] { value = Read(serializer, data + 1, size - 1); }))
        return 0;
    // What was read is written; the writer may refuse only what it could not read back (a
    // constructor's member one level beyond the deepest that was read).
    std::string written;
    if (!Cleanly([&] { written = Write(serializer, value); }))
        return 0;
    std::string again;
    if (!Cleanly([&] { again = Write(serializer, Read(serializer, written.data(), written.size())); }) || again != written)
        __builtin_trap();  // a written document did not read back as itself
    return 0;
}
