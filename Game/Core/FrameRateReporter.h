// FrameRateReporter: one component per process, kept across scene loads, that counts frames
// between Begin and End (real time) and reports a frame rate as the analytics custom event
// kFrameRateEventName with the rate, the device model and the game's version.
#pragma once
#include "Game/GameScript.h"

constexpr const char* kFrameRateObjectName = "FrameRateReporter";
constexpr const char* kFrameRateEventName = "frameRate";
constexpr const char* kFrameRateKeyFps = "fps";
constexpr const char* kFrameRateKeyModel = "deviceModel";
constexpr const char* kFrameRateKeyVersion = "version";

struct FrameRateReporter_Instance : VexelEngine::MonoBehaviour_Instance
{
    int32_t frameCount;
    float startTime;  // real time since start-up at Begin
    ManagedBool counting;
};

struct FrameRateReporter_Statics
{
    FrameRateReporter_Instance* instance;
};

extern ManagedClassRecord FrameRateReporter_Class;

FrameRateReporter_Statics* FrameRateReporterStatics();

FrameRateReporter_Instance* FrameRateReporter_GetInstance(void*, const MethodRecord* method);
void FrameRateReporter_Update(FrameRateReporter_Instance* self, const MethodRecord* method);
void FrameRateReporter_Begin(FrameRateReporter_Instance* self, const MethodRecord* method);
// Stops counting; the frames counted over the real time since Begin (since start-up without one),
// 0 when no real time has passed since then.
float FrameRateReporter_End(FrameRateReporter_Instance* self, const MethodRecord* method);
void FrameRateReporter_Report(void*, float framesPerSecond, const MethodRecord* method);

void ResetFrameRateReporterStatics();

void DefineFrameRateReporterClass(ManagedImage* image);
