// Camera and microphone authorisation as the shell's capture code asks for it.
#pragma once

enum : int
{
    kCaptureMediaVideo = 1,
    kCaptureMediaAudio = 2
};

// 0 not determined, 1 authorised, 2 restricted or denied (also for a kind neither video nor audio);
// authorised where the system has no such query.
int ShellGetCaptureAuthorizationStatus(int mediaKind);
// The platform's media type of the kind (AVMediaTypeVideo, AVMediaTypeAudio), or null.
const char* ShellCaptureMediaType(int mediaKind);
