#include "Tools/VexelPlayer/CloudService.h"
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include "Platform/CloudDocs/CloudDocs.h"
#include "Platform/Darwin/FileReplacing.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Utilities/TextUtilities.h"

namespace fs = std::filesystem;

namespace
{
    constexpr long kMaximumDelayFrames = 600;

    bool ParseNumber(const std::string& text, long& value)
    {
        if (text.empty())
            return false;
        char* end = nullptr;
        errno = 0;
        value = std::strtol(text.c_str(), &end, 10);
        return *end == '\0' && errno == 0;
    }

    // One entry into service; the reason when it is not one.
    std::string ParseEntry(const std::string& line, const fs::path& folder, CloudService& service)
    {
        std::vector<std::string> w;
        Split(line, ' ', w, 3);
        const std::string keyword = w.empty() ? std::string() : w[0];
        long number = 0;
        if (keyword == "available")
        {
            if (w.size() != 2 || (w[1] != "yes" && w[1] != "no"))
                return "availability is \"available yes\" or \"available no\"";
            service.available = w[1] == "yes";
            return std::string();
        }
        if (keyword == "delay")
        {
            if (w.size() != 2 || !ParseNumber(w[1], number) || number < 0 || number > kMaximumDelayFrames)
                return "a delay is a number of frames, 0 to " + std::to_string(kMaximumDelayFrames);
            service.delayFrames = int(number);
            return std::string();
        }
        if (keyword == "fail")
        {
            const char* kinds[] = {"exists", "read", "write"};
            int kind = -1;
            for (int k = 0; k < 3 && w.size() > 1; ++k)
                if (w[1] == kinds[k])
                    kind = k;
            if (w.size() != 3 || kind < 0 || !ParseNumber(w[2], number) || number == 0 || number < INT32_MIN || number > INT32_MAX)
                return "a failure is \"fail exists|read|write <code>\" with a non-zero code";
            service.failures.emplace_back(kind, int(number));
            return std::string();
        }
        if (keyword == "document")
        {
            if (w.size() != 3)
                return "a document needs a name and a file";
            const std::string& name = w[1];
            if (name == "." || name == ".." || name.find('/') != std::string::npos)
                return "a document name is one file name";
            const fs::path file = fs::path(w[2]).is_absolute() ? fs::path(w[2]) : folder / w[2];
            std::ifstream in(file, std::ios::binary);
            std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
            if (!in.is_open() || in.bad() || fs::is_directory(file))
                return "the document file " + file.string() + " cannot be read";
            service.documents.emplace_back(name, std::move(bytes));
            return std::string();
        }
        return "unknown entry \"" + keyword + "\"";
    }
}

bool ReadCloudService(const fs::path& file, CloudService& service, std::string& error)
{
    std::ifstream in(file);
    if (!in)
    {
        error = PathForLog(file.string()) + ": cannot be read";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::string reason = ParseEntry(line, file.parent_path(), service);
        if (!reason.empty())
        {
            error = PathForLog(file.string()) + ":" + std::to_string(number) + ": " + EscapeForLog(reason);
            return false;
        }
    }
    if (in.bad())
    {
        error = PathForLog(file.string()) + ": cannot be read";
        return false;
    }
    return true;
}

bool ApplyCloudService(const CloudService& service, std::string& error)
{
    CloudDocsSetAvailableForTests(service.available);
    CloudDocsSetDelayFramesForTests(service.delayFrames);
    for (const auto& [kind, code] : service.failures)
        CloudDocsFailOperationForTests(CloudDocsOperationKind(kind), code);
    const std::string folder = CloudDocsFolder();
    for (const auto& [name, bytes] : service.documents)
    {
        std::error_code failed;
        fs::create_directories(folder, failed);
        std::string reason;
        if (folder.empty() || !WriteFileReplacing((fs::path(folder) / name).string(), bytes.data(), bytes.size(), &reason))
        {
            error = "cannot put the iCloud document " + EscapeForLog(name) + " into " + PathForLog(folder) + ": " + reason;
            return false;
        }
    }
    return true;
}
