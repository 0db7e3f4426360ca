// Feeds arbitrary text to the URL-loading system's URL parser and to the header text a transfer
// hands the engine: the input up to its first zero byte is a URL (parsed, stripped of its
// credentials, compared by origin, and resolving the next line as a redirect's Location), the rest
// is header text (the engine's parse of the shell's header text, then a response and a request
// built from the fields it found).
#include <cstdint>
#include <cstring>
#include <string>
#include "Platform/Foundation/URLRequest.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Serialization/WWW/WebHeaderMap.h"

namespace
{
    void CheckURL(const std::string& text, const std::string& reference)
    {
        URL url;
        if (!URL::Parse(text, url))
            return;
        if (url.AbsoluteString() != text || url.EffectivePort() < -1 || url.EffectivePort() > 65535)
            __builtin_trap(); // a parsed URL keeps its text and reaches a real port or none
        const URL stripped = url.WithoutCredentials();
        if (!stripped.IsEmpty() && (stripped.HasUser() || !URLHasSameOrigin(url, stripped)))
            __builtin_trap(); // dropping the credentials keeps the origin and drops the user
        URL target;
        if (url.Resolve(reference, target) && !target.IsEmpty())
        {
            URL again;
            if (!URL::Parse(target.AbsoluteString(), again) || again.AbsoluteString() != target.AbsoluteString())
                __builtin_trap(); // a resolved Location is a URL of its own
            (void)URLHasSameOrigin(url, target);
            (void)target.Path();
        }
    }

    void CheckHeaderText(const std::string& text)
    {
        WebHeaderMap map;
        map.ParseHeaderText(text.c_str());
        URLHeaderFields fields;
        URLRequest request;
        for (const auto& entry : map.Entries())
        {
            if (entry.first.find_first_of("\r\n") != std::string::npos || entry.second.find_first_of("\r\n") != std::string::npos)
                __builtin_trap(); // parsed lines never hold a line break (other control bytes pass through)
            fields.emplace_back(entry.first, entry.second);
            request.SetValueForHTTPHeaderField(entry.second, entry.first);
            if (request.ValueForHTTPHeaderField(entry.first) == nullptr)
                __builtin_trap();
        }
        WebHeaderMap again;
        again.ParseHeaderText(map.FormatAsText().c_str());
        if (again.Size() > map.Size())
            __builtin_trap(); // the text form adds no header
        URL url;
        URL::Parse("http://127.0.0.1/", url);
        const HTTPURLResponse response(url, 200, fields);
        if (response.ExpectedContentLength() < -1)
            __builtin_trap(); // an unknown length is -1, never another negative
        (void)response.ValueForHeaderField("Location");
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const void* zero = std::memchr(data, 0, size);
    const size_t urlLength = zero != nullptr ? size_t(static_cast<const uint8_t*>(zero) - data) : size;
    const std::string url(text, urlLength);
    const std::string headers = urlLength < size ? std::string(text + urlLength + 1, size - urlLength - 1) : std::string();
    const size_t lineEnd = headers.find_first_of("\r\n");
    CheckURL(url, headers.substr(0, lineEnd));
    CheckHeaderText(headers);
    return 0;
}
