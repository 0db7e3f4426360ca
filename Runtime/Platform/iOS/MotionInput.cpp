#include "Runtime/Platform/iOS/MotionInput.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Input/KeyCodeNames.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "Runtime/Platform/iOS/TouchInput.h"

namespace
{
    // Guards the acceleration queue and its last sample; taken on the motion queue's thread.
    Mutex s_AccelerationMutex;
    AccelerationSample s_Queue[kMaxAccelerationSamples];
    size_t s_QueueCount = 0;
    float s_LastSample[3] = {0, 0, 0};
    double s_LastSampleTime = -1.0;
    uint32_t s_LastSampleFrame = 0;

    const MotionReadings kInitialReadings = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0, 1}};
    MotionReadings s_Readings = kInitialReadings;
    LocationReading s_Location = {};
    HeadingReading s_Heading = {};

    void Store3(float* to, float x, float y, float z)
    {
        to[0] = x;
        to[1] = y;
        to[2] = z;
    }
}

void ClearAccelerationQueue()
{
    Mutex::AutoLock lock(s_AccelerationMutex);
    s_QueueCount = 0;
    Store3(s_LastSample, 0, 0, 0);
    s_LastSampleTime = -1.0;
}

void EngineQueueAcceleration(float x, float y, float z, double timestamp)
{
    const uint32_t frame = g_TouchFrame.load(std::memory_order_acquire);
    Mutex::AutoLock lock(s_AccelerationMutex);
    if (s_LastSampleFrame < frame)
    {
        s_QueueCount = 0;
        Store3(s_LastSample, 0, 0, 0);
    }
    const float deltaTime = s_LastSampleTime > 0 ? float(timestamp - s_LastSampleTime) : 0.0f;
    if (s_QueueCount < kMaxAccelerationSamples)
        s_Queue[s_QueueCount++] = AccelerationSample{x, y, z, deltaTime};
    Store3(s_LastSample, x, y, z);
    s_LastSampleTime = timestamp;
    s_LastSampleFrame = frame;
}

size_t GetAccelerationSamples(AccelerationSample* destination, size_t capacity)
{
    Mutex::AutoLock lock(s_AccelerationMutex);
    const size_t count = destination != nullptr ? std::min(capacity, s_QueueCount) : 0;
    std::copy(s_Queue, s_Queue + count, destination);
    return count;
}

void GetLastAcceleration(float* xyz)
{
    Mutex::AutoLock lock(s_AccelerationMutex);
    std::memcpy(xyz, s_LastSample, sizeof(s_LastSample));
}

void EngineSetRawRotationRate(float x, float y, float z) { Store3(s_Readings.rawRotationRate, x, y, z); }
void EngineSetRotationRate(float x, float y, float z) { Store3(s_Readings.rotationRate, x, y, z); }
void EngineSetGravity(float x, float y, float z) { Store3(s_Readings.gravity, x, y, z); }
void EngineSetUserAcceleration(float x, float y, float z) { Store3(s_Readings.userAcceleration, x, y, z); }

void EngineSetAttitude(float x, float y, float z, float w)
{
    s_Readings.attitude[0] = x;
    s_Readings.attitude[1] = y;
    s_Readings.attitude[2] = z;
    s_Readings.attitude[3] = w;
}

void EngineLocationUpdated(double timestamp, float latitude, float longitude, float altitude, float horizontalAccuracy, float verticalAccuracy)
{
    s_Location = LocationReading{timestamp, latitude, longitude, altitude, horizontalAccuracy, verticalAccuracy};
}

void EngineHeadingUpdated(float magneticHeading, float trueHeading, float rawX, float rawY, float rawZ, double timestamp)
{
    s_Heading = HeadingReading{magneticHeading, trueHeading, 0.0f, {rawX, rawY, rawZ}, timestamp};
}

void EngineSetJoystickAxis(int joystick, int axis, float value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetJoystickPosition(joystick, axis, value);
}

void EngineSetJoystickButton(int keyCode, bool pressed)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetKeyState(keyCode, pressed);
}

int EngineKeyCodeFromName(const char* name) { return name != nullptr ? StringToKey(name) : 0; }

const MotionReadings& GetMotionReadings() { return s_Readings; }
const LocationReading& GetLocationReading() { return s_Location; }
const HeadingReading& GetHeadingReading() { return s_Heading; }

void ResetMotionInputForTests()
{
    ClearAccelerationQueue();
    {
        Mutex::AutoLock lock(s_AccelerationMutex);
        s_LastSampleFrame = 0;
    }
    s_Readings = kInitialReadings;
    s_Location = LocationReading{};
    s_Heading = HeadingReading{};
}

void GetJoystickNames(JoystickNames& names)
{
    names.clear();
    const int count = ShellGetJoystickCount();
    for (int i = 0; i < count; ++i)
    {
        char buffer[128] = {};
        ShellGetJoystickName(i, buffer, sizeof(buffer));
        names.push_back(EngineString(buffer));
    }
}
