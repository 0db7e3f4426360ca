// The capture device's authorisation (AVCaptureDevice authorizationStatusForMediaType:). Tests set
// what the user answered per media type, and whether the system offers the query at all (it
// appeared with iOS 7). Main thread only.
#pragma once

extern const char* const AVMediaTypeVideo;
extern const char* const AVMediaTypeAudio;

enum AVAuthorizationStatus
{
    AVAuthorizationStatusNotDetermined = 0,
    AVAuthorizationStatusRestricted = 1,
    AVAuthorizationStatusDenied = 2,
    AVAuthorizationStatusAuthorized = 3
};

// Whether the capture-device class answers authorizationStatusForMediaType:.
bool AVCaptureDeviceRespondsToAuthorizationStatus();
// Not determined for a media type the user was not asked about.
AVAuthorizationStatus AVCaptureDeviceAuthorizationStatusForMediaType(const char* mediaType);

void AVCaptureDeviceSetAuthorizationStatusForTests(const char* mediaType, AVAuthorizationStatus status);
void AVCaptureDeviceSetRespondsToAuthorizationStatusForTests(bool responds);
// Every answer forgotten, the query offered again.
void AVCaptureDeviceResetForTests();
