// The engine's store of motion, location and controller input from the shell: the accelerometer
// samples of the current touch frame (filled from the motion queue's thread under one mutex),
// the latest gyroscope and device-motion readings, the latest location and heading, and the
// controller names for the input bindings. Everything but the acceleration queue is main-thread.
#pragma once
#include <cstddef>
#include <vector>
#include "Runtime/Foundation/Strings/EngineString.h"

struct AccelerationSample
{
    float x, y, z;
    // Seconds since the previous sample, 0 for the first after a start.
    float deltaTime;
};

enum { kMaxAccelerationSamples = 120 };

struct MotionReadings
{
    float rawRotationRate[3];
    float rotationRate[3];
    float gravity[3];
    float userAcceleration[3];
    // x, y, z, w.
    float attitude[4];
};

struct LocationReading
{
    double timestamp;
    float latitude, longitude, altitude, horizontalAccuracy, verticalAccuracy;
};

struct HeadingReading
{
    float magneticHeading, trueHeading;
    float accuracy;  // not reported on this platform: 0
    float raw[3];
    double timestamp;
};

// Empties the queue and forgets the last sample (touch input start and stop).
void ClearAccelerationQueue();
// A copy of the current frame's samples, in arrival order; returns how many were copied.
size_t GetAccelerationSamples(AccelerationSample* destination, size_t capacity);
// The last sample queued (zero after a clear or a new frame's first sample).
void GetLastAcceleration(float* xyz);

const MotionReadings& GetMotionReadings();
const LocationReading& GetLocationReading();
const HeadingReading& GetHeadingReading();
// Back to the initial readings and an empty queue (tests).
void ResetMotionInputForTests();

typedef std::vector<EngineString> JoystickNames;
// Replaces the list with one name per connected controller.
void GetJoystickNames(JoystickNames& names);
