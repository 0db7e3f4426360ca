// The shell's motion sensors, location delegate and game controllers: readings from CoreMotion,
// CoreLocation and GameController, turned into the content orientation and handed to the engine;
// controllers become the input manager's numbered joysticks. The Shell* entries are declared in
// the shell interface's ShellEntryPoints.h.
#pragma once
#include <atomic>
#include "Platform/UIKit/CoreLocation.h"

// The content orientation the accelerometer handler rotates by. The main view keeps it current;
// the handler reads it on the motion queue's thread.
void SetSensorContentOrientation(int orientation);
int GetSensorContentOrientation();

// (x, y) as seen in content orientation o; z is unchanged.
void RotateForOrientation(int orientation, float& x, float& y);
// q (x, y, z, w) corrected for content orientation 2, 3 or 4; others leave it.
void CorrectAttitudeForOrientation(int orientation, float* q);
// A compass heading in degrees corrected for the content orientation, in [0, 360).
float CorrectHeadingForOrientation(int orientation, float heading);

enum { kLocationStopped = 0, kLocationRunning = 2, kLocationFailed = 3 };

class LocationServiceDelegate : public CLLocationManagerDelegate
{
public:
    void DidUpdateLocations(CLLocationManager* manager, const std::vector<CLLocation>& locations) override;
    void DidUpdateHeading(CLLocationManager* manager, const CLHeading& heading) override;
    bool ShouldDisplayHeadingCalibration(CLLocationManager*) override { return false; }
    void DidFailWithError(CLLocationManager* manager, int error) override;
};

struct LocationServiceState
{
    CLLocationManager* manager = nullptr;
    LocationServiceDelegate* delegate = nullptr;
    int locationStatus = kLocationStopped;
    int headingStatus = kLocationStopped;
    float desiredAccuracy = float(kCLLocationAccuracyKilometer);
    float distanceFilter = 500.0f;
};
LocationServiceState& GetLocationServiceState();

// Process-wide sensor and controller state back to its start (tests); stops running sensors.
void ResetSensorsForTests();
// Whether the motion manager exists and runs accelerometer updates (tests).
bool IsAccelerometerRunning();
