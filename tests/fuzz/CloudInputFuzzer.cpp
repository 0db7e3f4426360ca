// The cloud services' outside bytes: the first byte chooses the input. Even: the rest is a
// response's header text, a zero byte, then its error text (none when there is no zero byte),
// parsed as the REST client parses a finished transfer. Odd: the rest is a block's archived
// events file, read back through a buffer of 1 to 128 bytes (the byte's upper bits) and
// written again, which must give the lines that were read.
#include <cstdint>
#include <cstring>
#include <string>
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Network/CloudWebServices/CloudEvent.h"
#include "Runtime/Network/CloudWebServices/CloudFiles.h"
#include "Runtime/Network/CloudWebServices/DataBlock.h"
#include "Runtime/Network/CloudWebServices/WWWRestClient.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "Runtime/Serialization/FileSystem/FolderOperations.h"
#include "tests/fuzz/FuzzScratch.h"

using namespace VexelEngine::CloudWebService;

namespace
{
    void CheckResponse(const char* text, size_t size)
    {
        const void* zero = std::memchr(text, 0, size);
        const size_t headerLength = zero != nullptr ? size_t(static_cast<const char*>(zero) - text) : size;
        const std::string error = zero != nullptr ? std::string(text + headerLength + 1, size - headerLength - 1) : std::string();
        int32_t status = 0;
        WWWRestHeaderMap headers;
        RestResponseState state = kRestResponseNotParsed;
        WWWRestClient::ParseResponse(text, headerLength, zero != nullptr ? error.c_str() : nullptr, status, headers, state);
        if (state == kRestResponseNotParsed || status < 0)
            __builtin_trap(); // a parse always decides, with a status of 0 or more
        if ((state == kRestResponseSuccess) != (status >= 200 && status <= 204))
            __builtin_trap();
        for (const auto& header : headers)
            if (header.first.find('\n') != EngineString::npos || header.second.find('\n') != EngineString::npos || header.first != ToUpperAscii(header.first))
                __builtin_trap(); // keys are upper case, and no line break survives a split at "\n"
    }

    void CheckEventsFile(const uint8_t* bytes, size_t size, uint32_t bufferSize)
    {
        const std::string folder = JoinPath(fuzz::ScratchFolder(), "block");
        CreateDirectoryIfMissing(folder, false);
        if (!WriteCloudFile(JoinPath(folder, "e"), bytes, size))
            __builtin_trap();
        DataBlock block;
        block.SetArchivePath(EngineString(fuzz::ScratchFolder().c_str()));
        char buffer[128];
        if (!block.Load("block", buffer, bufferSize))
            __builtin_trap(); // a whole file is always read to its end
        std::string expected;
        for (uint32_t i = 0; i < block.GetEventCount(); ++i)
        {
            const CloudEvent* event = block.GetEvent(i);
            if (event->text.find('\n') != EngineString::npos || event->GetRefCount() != 1)
                __builtin_trap();
            expected += event->flags != 0 ? "(" + std::to_string(event->flags) + ")" : std::string();
            expected.append(event->text.data(), event->text.size());
            expected += '\n';
        }
        FileAccessor file;
        if (!OpenCloudFileForWriting(JoinPath(folder, "e"), file) || !block.WriteEventLines(file) || !file.Close())
            __builtin_trap();
        EngineString written;
        FileAccessor reader;
        reader.OpenPath(JoinPath(folder, "e").c_str(), kFileOpenRead, 0);
        written.resize(size_t(reader.Size()));
        uint64_t read = 0;
        if (!written.empty())
            reader.Read(written.size(), &written[0], &read);
        if (std::string(written.data(), written.size()) != expected)
            __builtin_trap(); // the lines read are the lines written again
        EngineString body;
        block.BuildRequestBody(block.GetEventCount() + 1, "h", "e", body);
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if ((data[0] & 1) == 0)
        CheckResponse(reinterpret_cast<const char*>(data + 1), size - 1);
    else
        CheckEventsFile(data + 1, size - 1, uint32_t(data[0] >> 1) + 1);
    return 0;
}
