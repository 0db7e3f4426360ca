#include "Classes/Vexel/CaptureAuthorization.h"
#include "Platform/AVFoundation/AVCaptureDevice.h"

const char* ShellCaptureMediaType(int mediaKind)
{
    switch (mediaKind)
    {
        case kCaptureMediaVideo: return AVMediaTypeVideo;
        case kCaptureMediaAudio: return AVMediaTypeAudio;
        default: return nullptr;
    }
}

int ShellGetCaptureAuthorizationStatus(int mediaKind)
{
    if (mediaKind != kCaptureMediaVideo && mediaKind != kCaptureMediaAudio)
        return 2;
    const AVAuthorizationStatus status =
        AVCaptureDeviceRespondsToAuthorizationStatus() ? AVCaptureDeviceAuthorizationStatusForMediaType(ShellCaptureMediaType(mediaKind))
                                                       : AVAuthorizationStatusAuthorized;
    switch (status)
    {
        case AVAuthorizationStatusNotDetermined: return 0;
        case AVAuthorizationStatusAuthorized: return 1;
        default: return 2;
    }
}
