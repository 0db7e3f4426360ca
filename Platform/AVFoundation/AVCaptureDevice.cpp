#include "Platform/AVFoundation/AVCaptureDevice.h"
#include <map>
#include <string>

const char* const AVMediaTypeVideo = "vide";
const char* const AVMediaTypeAudio = "soun";

namespace
{
    std::map<std::string, AVAuthorizationStatus> s_Status;
    bool s_Responds = true;
}

bool AVCaptureDeviceRespondsToAuthorizationStatus() { return s_Responds; }

AVAuthorizationStatus AVCaptureDeviceAuthorizationStatusForMediaType(const char* mediaType)
{
    if (mediaType == nullptr)
        return AVAuthorizationStatusNotDetermined;
    auto found = s_Status.find(mediaType);
    return found != s_Status.end() ? found->second : AVAuthorizationStatusNotDetermined;
}

void AVCaptureDeviceSetAuthorizationStatusForTests(const char* mediaType, AVAuthorizationStatus status)
{
    if (mediaType != nullptr)
        s_Status[mediaType] = status;
}

void AVCaptureDeviceSetRespondsToAuthorizationStatusForTests(bool responds) { s_Responds = responds; }

void AVCaptureDeviceResetForTests()
{
    s_Status.clear();
    s_Responds = true;
}
