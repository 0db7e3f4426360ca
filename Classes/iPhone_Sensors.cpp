#include "Classes/iPhone_Sensors.h"
#include <cmath>
#include <cstdio>
#include "Classes/VexelAppController.h"
#include "Platform/UIKit/CoreMotion.h"
#include "Platform/UIKit/GameController.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

namespace
{
    std::atomic<int> s_ContentOrientation{0};
    // Created at start and deleted at stop only: a process that ends without stopping them must
    // not join the queue's thread from a static destructor.
    NSOperationQueue* s_MotionQueue = nullptr;
    CMMotionManager* s_MotionManager = nullptr;
    // The gyroscope and device-motion update interval: never changed from 0.
    const double kGyroscopeUpdateInterval = 0;

    enum { kButtonCount = 17, kPauseLatchCount = 4 };
    struct AnyJoystickButton
    {
        int keyCode;
        bool state;
    };
    AnyJoystickButton s_AnyJoystickButtons[kButtonCount];
    bool s_ControllersInited = false;
    bool s_HaveControllerClass = false;
    unsigned char s_ControllerPauseLatch[kPauseLatchCount];

    LocationServiceState s_LocationState;

    // Indexed by content orientation 1..4.
    const float kAttitudeCorrections[5][4] = {
        {0, 0, 0, 1},
        {0, 0, 0, 1},
        {0, 0, 1, 0},
        {0, 0, 0.70710677f, -0.70710677f},
        {0, 0, -0.70710677f, -0.70710677f},
    };

    void AccelerometerHandler(const CMAccelerometerData& data)
    {
        float x = float(data.acceleration.x), y = float(data.acceleration.y);
        RotateForOrientation(GetSensorContentOrientation(), x, y);
        EngineQueueAcceleration(x, y, float(data.acceleration.z), data.timestamp);
    }

    void PassRotated(void (*entry)(float, float, float), int orientation, double x, double y, double z)
    {
        float fx = float(x), fy = float(y);
        RotateForOrientation(orientation, fx, fy);
        entry(fx, fy, float(z));
    }

    void InitGameControllers()
    {
        s_ControllersInited = true;
        s_HaveControllerClass = GCControllerFrameworkAvailable();
        for (int b = 0; b < kButtonCount; ++b)
        {
            char name[64];
            std::snprintf(name, sizeof(name), "joystick button %d", b);
            s_AnyJoystickButtons[b] = AnyJoystickButton{EngineKeyCodeFromName(name), false};
        }
    }

    void ReportAggregatedJoystickButton(int joystick, int button, bool pressed)
    {
        if (button >= kButtonCount)
            ShellReportProgrammingError("buttonNum < BTN_COUNT");
        char name[64];
        std::snprintf(name, sizeof(name), "joystick %d button %d", joystick, button);
        EngineSetJoystickButton(EngineKeyCodeFromName(name), pressed);
        if (pressed)
            s_AnyJoystickButtons[button].state = true;
    }

    void ReportControllerButton(int index, int button, const GCControllerButtonInput& element)
    {
        ReportAggregatedJoystickButton(index + 1, button, element.pressed);
        EngineSetJoystickAxis(index + 1, button, element.value != 0 ? 1.0f : 0.0f);
    }

    // The buttons both gamepad profiles have: d-pad 4..7, shoulders 8 and 9, Y, B, A, X 12..15.
    template<class Pad>
    void ReportPadButtons(int index, const Pad& pad)
    {
        ReportControllerButton(index, 4, pad.dpad.up);
        ReportControllerButton(index, 5, pad.dpad.right);
        ReportControllerButton(index, 6, pad.dpad.down);
        ReportControllerButton(index, 7, pad.dpad.left);
        ReportControllerButton(index, 8, pad.leftShoulder);
        ReportControllerButton(index, 9, pad.rightShoulder);
        ReportControllerButton(index, 12, pad.buttonY);
        ReportControllerButton(index, 13, pad.buttonB);
        ReportControllerButton(index, 14, pad.buttonA);
        ReportControllerButton(index, 15, pad.buttonX);
    }

    void ControllerPausedHandler(GCController* controller)
    {
        const std::vector<GCController*> controllers = GCControllerControllers();
        for (size_t i = 0; i < controllers.size() && i < kPauseLatchCount; ++i)
            if (controllers[i] == controller)
                s_ControllerPauseLatch[i] = !s_ControllerPauseLatch[i];
    }

    void ReportController(int i, GCController& controller)
    {
        const int n = i + 1;
        if (!controller.controllerPausedHandler)
            controller.controllerPausedHandler = &ControllerPausedHandler;
        if (controller.hasExtendedGamepad)
        {
            const GCExtendedGamepad& pad = controller.extendedGamepad;
            EngineSetJoystickAxis(n, 0, pad.leftThumbstick.x);
            EngineSetJoystickAxis(n, 1, -pad.leftThumbstick.y);
            EngineSetJoystickAxis(n, 2, pad.rightThumbstick.x);
            EngineSetJoystickAxis(n, 3, -pad.rightThumbstick.y);
            ReportPadButtons(i, pad);
            ReportControllerButton(i, 10, pad.leftTrigger);
            ReportControllerButton(i, 11, pad.rightTrigger);
        }
        else if (controller.hasGamepad)
        {
            const GCGamepad& pad = controller.gamepad;
            EngineSetJoystickAxis(n, 0, pad.dpad.x);
            EngineSetJoystickAxis(n, 1, -pad.dpad.y);
            ReportPadButtons(i, pad);
        }
        if (controller.hasMotion)
        {
            const GCMotion& motion = controller.motion;
            const double values[13] = {motion.gravity.x, motion.gravity.y, motion.gravity.z,
                                       motion.userAcceleration.x, motion.userAcceleration.y, motion.userAcceleration.z,
                                       motion.rotationRate.x, motion.rotationRate.y, motion.rotationRate.z,
                                       motion.attitude.x, motion.attitude.y, motion.attitude.z, motion.attitude.w};
            for (int k = 0; k < 13; ++k)
                EngineSetJoystickAxis(n, 15 + k, float(values[k]));
        }
        if (i < kPauseLatchCount)
        {
            ReportAggregatedJoystickButton(n, 0, s_ControllerPauseLatch[i] != 0);
            s_ControllerPauseLatch[i] = 0;
        }
        else
            ReportAggregatedJoystickButton(n, 0, false);
    }
}

void SetSensorContentOrientation(int orientation) { s_ContentOrientation.store(orientation, std::memory_order_relaxed); }
int GetSensorContentOrientation() { return s_ContentOrientation.load(std::memory_order_relaxed); }

void RotateForOrientation(int orientation, float& x, float& y)
{
    const float ox = x, oy = y;
    switch (orientation)
    {
        case 2: x = -ox; y = -oy; break;
        case 3: x = -oy; y = ox; break;
        case 4: x = oy; y = -ox; break;
        default: break;
    }
}

void CorrectAttitudeForOrientation(int orientation, float* q)
{
    if (orientation < 2 || orientation > 4)
        return;
    const float* c = kAttitudeCorrections[orientation];
    const float x = q[0], y = q[1], z = q[2], w = q[3];
    q[0] = w * c[0] + x * c[3] + y * c[2] - z * c[1];
    q[1] = w * c[1] - x * c[2] + y * c[3] + z * c[0];
    q[2] = w * c[2] + x * c[1] - y * c[0] + z * c[3];
    q[3] = w * c[3] - x * c[0] - y * c[1] - z * c[2];
}

float CorrectHeadingForOrientation(int orientation, float heading)
{
    static const float kOffsets[5] = {0, 0, -180, -270, -90};
    if (orientation < 2 || orientation > 4)
        return heading;
    return std::fmod(heading + 360.0f + kOffsets[orientation], 360.0f);
}

void ShellStartMotionSensors()
{
    const bool created = s_MotionManager == nullptr;
    if (s_MotionQueue == nullptr)
        s_MotionQueue = new NSOperationQueue();
    if (created)
        s_MotionManager = new CMMotionManager();
    if (gShellFeatures.gyroscopeInput)
    {
        if (s_MotionManager->IsGyroAvailable())
        {
            s_MotionManager->StartGyroUpdates();
            s_MotionManager->SetGyroUpdateInterval(kGyroscopeUpdateInterval);
        }
        if (s_MotionManager->IsDeviceMotionAvailable())
        {
            s_MotionManager->StartDeviceMotionUpdates();
            s_MotionManager->SetDeviceMotionUpdateInterval(kGyroscopeUpdateInterval);
        }
    }
    if (created && s_MotionManager->IsAccelerometerAvailable())
    {
        const int frequency = EngineGetAccelerometerFrequency();
        if (frequency > 0)
        {
            s_MotionManager->StartAccelerometerUpdatesToQueue(s_MotionQueue, &AccelerometerHandler);
            s_MotionManager->SetAccelerometerUpdateInterval(1.0 / frequency);
        }
    }
}

void ShellStopMotionSensors()
{
    if (s_MotionManager != nullptr)
    {
        s_MotionManager->StopGyroUpdates();
        s_MotionManager->StopDeviceMotionUpdates();
        s_MotionManager->StopAccelerometerUpdates();
    }
    delete s_MotionManager;
    s_MotionManager = nullptr;
    // Runs what is still queued, then ends the queue's thread.
    delete s_MotionQueue;
    s_MotionQueue = nullptr;
}

bool IsAccelerometerRunning() { return s_MotionManager != nullptr && s_MotionManager->IsAccelerometerActive(); }

void ShellProcessMotionInput()
{
    const int orientation = ShellGetContentOrientation();
    const CMGyroData* gyro = s_MotionManager != nullptr ? s_MotionManager->GetGyroData() : nullptr;
    const CMRotationRate raw = gyro != nullptr ? gyro->rotationRate : CMRotationRate();
    PassRotated(&EngineSetRawRotationRate, orientation, raw.x, raw.y, raw.z);

    const CMDeviceMotion* motion = s_MotionManager != nullptr ? s_MotionManager->GetDeviceMotion() : nullptr;
    const CMDeviceMotion values = motion != nullptr ? *motion : CMDeviceMotion();
    PassRotated(&EngineSetRotationRate, orientation, values.rotationRate.x, values.rotationRate.y, values.rotationRate.z);
    PassRotated(&EngineSetUserAcceleration, orientation, values.userAcceleration.x, values.userAcceleration.y, values.userAcceleration.z);
    PassRotated(&EngineSetGravity, orientation, values.gravity.x, values.gravity.y, values.gravity.z);
    float q[4] = {float(values.attitudeQuaternion.x), float(values.attitudeQuaternion.y), float(values.attitudeQuaternion.z),
                  float(values.attitudeQuaternion.w)};
    CorrectAttitudeForOrientation(orientation, q);
    EngineSetAttitude(q[0], q[1], q[2], q[3]);
}

void ShellProcessJoystickInput()
{
    if (!s_ControllersInited)
        InitGameControllers();
    for (AnyJoystickButton& button : s_AnyJoystickButtons)
        button.state = false;
    if (s_HaveControllerClass)
    {
        const std::vector<GCController*> controllers = GCControllerControllers();
        for (size_t i = 0; i < controllers.size(); ++i)
            ReportController(int(i), *controllers[i]);
    }
    for (const AnyJoystickButton& button : s_AnyJoystickButtons)
        EngineSetJoystickButton(button.keyCode, button.state);
}

int ShellGetJoystickCount()
{
    if (!s_ControllersInited)
        InitGameControllers();
    return s_HaveControllerClass ? int(GCControllerControllers().size()) : 0;
}

void ShellGetJoystickName(int index, char* buffer, int bufferSize)
{
    if (buffer == nullptr || bufferSize <= 0)
        return;
    if (!s_ControllersInited)
        InitGameControllers();
    const std::vector<GCController*> controllers = s_HaveControllerClass ? GCControllerControllers() : std::vector<GCController*>();
    if (index < 0 || size_t(index) >= controllers.size())
    {
        std::snprintf(buffer, size_t(bufferSize), "%s", "unknown");
        return;
    }
    const GCController& controller = *controllers[size_t(index)];
    const char* connection = controller.vendorName.find("Forwarded") != std::string::npos ? "unknown"
                             : controller.attachedToDevice                                 ? "wired"
                                                                                           : "wireless";
    std::snprintf(buffer, size_t(bufferSize), "[%s,%s] joystick %d by %s", controller.hasExtendedGamepad ? "extended" : "basic", connection,
                  index + 1, controller.vendorName.c_str());
}

LocationServiceState& GetLocationServiceState() { return s_LocationState; }

void LocationServiceDelegate::DidUpdateLocations(CLLocationManager*, const std::vector<CLLocation>& locations)
{
    s_LocationState.locationStatus = kLocationRunning;
    if (locations.empty())
        return;
    const CLLocation& last = locations.back();
    EngineLocationUpdated(last.timestamp, float(last.latitude), float(last.longitude), float(last.altitude), float(last.horizontalAccuracy),
                          float(last.verticalAccuracy));
}

void LocationServiceDelegate::DidUpdateHeading(CLLocationManager*, const CLHeading& heading)
{
    s_LocationState.headingStatus = kLocationRunning;
    const int orientation = ShellGetContentOrientation();
    float x = float(heading.x), y = float(heading.y);
    RotateForOrientation(orientation, x, y);
    EngineHeadingUpdated(CorrectHeadingForOrientation(orientation, float(heading.magneticHeading)),
                         CorrectHeadingForOrientation(orientation, float(heading.trueHeading)), x, y, float(heading.z), heading.timestamp);
}

void LocationServiceDelegate::DidFailWithError(CLLocationManager*, int)
{
    s_LocationState.locationStatus = kLocationFailed;
    s_LocationState.headingStatus = kLocationFailed;
}

void ResetSensorsForTests()
{
    ShellStopMotionSensors();
    s_ControllersInited = false;
    s_HaveControllerClass = false;
    for (unsigned char& latch : s_ControllerPauseLatch)
        latch = 0;
    s_ContentOrientation.store(0, std::memory_order_relaxed);
    s_LocationState.locationStatus = s_LocationState.headingStatus = kLocationStopped;
}
