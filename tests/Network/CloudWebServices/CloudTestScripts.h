// The cloud tests' script image "CloudTests.dll" (started with the network tests' runtime): the
// class CloudTests.DownloadListener, whose OnFile(string fileName, string entityTag, bool
// modified, int status) keeps what it was called with and the thread it ran on.
#pragma once
#include <cstdint>
#include <string>
#include <thread>

struct ManagedImage;
struct ManagedClassRecord;

namespace CloudTests
{
    struct HeardDownload
    {
        std::string fileName, entityTag;
        bool modified = false;
        int32_t status = 0;
        std::thread::id thread;
        int calls = 0;
    };
    HeardDownload& LastHeardDownload();

    extern ManagedClassRecord DownloadListener_Class;
    ManagedImage* CloudTestScriptImage();
}
