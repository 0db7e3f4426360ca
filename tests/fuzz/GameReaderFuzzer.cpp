// The game's readers of outside bytes, on the started runtime with the game's script image: one
// byte choosing the reader (bits 0-1), then its input.
//   0: a web answer as text: the JSON reader, then the news list reader over the same text.
//   1: a save file or its cloud copy (the same bytes): the save reader, then the entries as values
//      and written again, and what was written reads back.
//   2: a world file: the world reader; a world read is written, and what was written reads back
//      and writes the same bytes again.
// A reader either answers or raises one of the managed exceptions it documents toward the caller;
// anything else traps.
#include <cstdarg>
#include <cstdint>
#include <initializer_list>
#include <cstring>
#include <string>
#include "Game/Core/JsonText.h"
#include "Game/Core/OutsideLimits.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/WebRequestRunner.h"
#include "Game/GameImage.h"
#include "Game/World/WorldFiles.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/ClassLibrary/Streams.h"
#include "Platform/WidgetKit/WidgetKitImage.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"

namespace
{
    ManagedArray* Bytes(const uint8_t* data, size_t size)
    {
        ManagedArray* array = NewManagedArray(ArrayClassOf(&::Byte_Class), int32_t(size));
        if (size > 0)
            std::memcpy(array->Elements(), data, size);
        return array;
    }

    ManagedMemoryStream* Stream(ManagedArray* bytes)
    {
        auto* stream = static_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
        MemoryStream_ctor_Bytes(stream, bytes, nullptr);
        return stream;
    }

    std::string WorldText(WorldDocument_Instance* document)
    {
        auto* memory = static_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
        MemoryStream_ctor_Default(memory, nullptr);
        WorldFiles_SaveWorldXml(nullptr, document, memory, nullptr);
        ManagedArray* written = MemoryStream_ToArray(memory, nullptr);
        return std::string(static_cast<const char*>(written->Elements()), size_t(written->length));
    }

    // Runs the body; a managed raise of a class other than the allowed ones traps. False when it
    // raised.
    template<class F>
    bool Cleanly(F body, std::initializer_list<ManagedClassRecord*> allowed)
    {
        try
        {
            body();
            return true;
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            for (ManagedClassRecord* klass : allowed)
                if (wrapper.exception != nullptr && wrapper.exception->klass == klass)
                    return false;
            __builtin_trap();
        }
    }

    void ReadAnswer(const uint8_t* data, size_t size)
    {
        const std::string utf8(reinterpret_cast<const char*>(data), size);
        ManagedString* text = StringFromUtf8(utf8.c_str());
        ManagedObjectHeader* value = nullptr;
        if (Cleanly([&] { value = JsonText_Parse(nullptr, text, nullptr); }, {&FormatException_Class}))
            JsonText_Write(nullptr, value, nullptr);
        ManagedList* entries = nullptr;
        Cleanly([&] { entries = WebRequestRunner_ReadList(nullptr, text, nullptr); }, {&FormatException_Class});
        if (entries != nullptr && List_get_Count(entries) > kOutsideListMaxEntries)
            __builtin_trap();  // more entries kept than the bound
    }

    void ReadSave(const uint8_t* data, size_t size)
    {
        ManagedArray* entries = nullptr;
        if (!Cleanly([&] { entries = SaveData_FromXml(nullptr, Bytes(data, size), nullptr); }, {&InvalidOperationException_Class}) ||
            entries == nullptr)
            return;
        ManagedDictionary* values = SaveData_FromEntries(nullptr, entries, nullptr);
        if (values == nullptr)
            return;
        ManagedArray* written = SaveData_ToXml(nullptr, values, nullptr);
        if (written == nullptr)
            return;
        ManagedArray* again = nullptr;
        if (!Cleanly([&] { again = SaveData_FromXml(nullptr, written, nullptr); }, {}) || again == nullptr)
            __builtin_trap();  // a written save did not read back
    }

    void ReadWorld(const uint8_t* data, size_t size)
    {
        WorldDocument_Instance* document = nullptr;
        Cleanly([&] { document = WorldFiles_LoadWorldXml(nullptr, Stream(Bytes(data, size)), nullptr); }, {});
        if (document == nullptr)
            return;
        // The writer may refuse only what it could not read back (nested one level too deep).
        std::string written;
        if (!Cleanly([&] { written = WorldText(document); }, {&InvalidOperationException_Class}))
            return;
        std::string again;
        if (!Cleanly(
                [&] {
                    WorldDocument_Instance* read = WorldFiles_LoadWorldXml(nullptr, Stream(Bytes(reinterpret_cast<const uint8_t*>(written.data()), written.size())), nullptr);
                    if (read == nullptr)
                        __builtin_trap();  // a written world did not read back
                    again = WorldText(read);
                },
                {}) ||
            again != written)
            __builtin_trap();  // a written world did not write back as itself
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    if (!StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE, {GetWidgetKitImage(), GetGameImage()}))
        __builtin_trap();  // the runtime itself did not start
    // Refused inputs are logged as errors by the readers: a run of millions keeps the console quiet.
    SetConsolePrintHook([](int, const char*, va_list) { return 0; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    switch (data[0] & 3)
    {
        case 0: ReadAnswer(data + 1, size - 1); break;
        case 1: ReadSave(data + 1, size - 1); break;
        default: ReadWorld(data + 1, size - 1); break;
    }
    return 0;
}
