#include "Runtime/Audio/AudioKitError.h"
#include <cstdlib>
#include <cstring>
#include "Runtime/Foundation/Hash/CRC32.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"

AudioKit::Result ReportAudioKitError(AudioKit::Result result, const char* sourcePath, int line, const char* callText)
{
    if (result != AudioKit::kOk)
    {
        const std::string message = FormatString("%s(%d) : Error executing %s (%s)", sourcePath, line, callText, AudioKit::ResultString(result));
        AudioLog(kAudioLogKitError, message.c_str());
    }
    return result;
}

void AudioLog(int32_t mode, const char* message, int32_t instanceID)
{
    // The message names its own source, so the entry carries no file and line.
    EmitLogMessage(message, 0, "", 0, mode, instanceID, 0, 0);
}

void AudioMainThreadCheck(const char* signature)
{
    if (CurrentThread::IsMainThread())
        return;
    AudioLog(kAudioLogMainThread, FormatString("Function %s may only be called from main thread!", signature).c_str());
    std::abort();
}

uint32_t AudioUserDataTag(const char* typeText)
{
    return CRC32Finalize(CRC32Update(CRC32Init(), typeText, std::strlen(typeText)));
}
