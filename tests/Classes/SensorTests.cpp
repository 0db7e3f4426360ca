// Motion sensors, location and game controllers: readings turned into the content orientation,
// accelerometer samples from the motion queue's thread into the engine's per-frame queue, and
// controllers' buttons and axes into the input manager's joystick rows.
#include <cstring>
#include "Classes/DeviceSettings.h"
#include "Classes/iPhone_Sensors.h"
#include "Platform/UIKit/CoreMotion.h"
#include "Platform/UIKit/GameController.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/MotionInput.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "Runtime/Platform/iOS/TouchInput.h"
#include "tests/Classes/InputTestSupport.h"

namespace
{
    class SensorTest : public ShellInputFixture
    {
    protected:
        void SetUp() override
        {
            ShellInputFixture::SetUp();
            settings = static_cast<PlayerSettings*>(Object::Produce(PlayerSettings::kClassID, 0, kMemManager, kRegisterLocking));
            ASSERT_NE(settings, nullptr);
            settings->SetDefaultValues();
            SetManagerInContext(kPlayerSettings, settings);
            ResetSensorsForTests();
            ResetMotionInputForTests();
            GCControllerResetForTests();
            CMMotionSetAvailability(true, true, true);
            ResetTouchInputForTests();
            StartTouchInput();
        }
        void TearDown() override
        {
            ResetSensorsForTests();
            GCControllerResetForTests();
            StopTouchInput();
            ResetTouchInputForTests();
            SetManagerInContext(kPlayerSettings, nullptr);
            Object::DeleteObject(settings);
            ShellInputFixture::TearDown();
        }
        std::vector<AccelerationSample> Samples()
        {
            AccelerationSample samples[kMaxAccelerationSamples];
            const size_t count = GetAccelerationSamples(samples, kMaxAccelerationSamples);
            return std::vector<AccelerationSample>(samples, samples + count);
        }
        float Joystick(int row, int axis) const { return input->GetJoystickPosition(row, axis); }
        bool Key(const char* name) const { return input->GetKey(StringToKey(name)); }

        PlayerSettings* settings = nullptr;
    };

    struct RotationRow
    {
        int orientation;
        float x, y, expectedX, expectedY;
    };
}

TEST(SensorOrientation, ReadingsAreRotatedIntoTheContentOrientation)
{
    const RotationRow rows[] = {
        {1, 1, 0, 1, 0}, {2, 1, 0, -1, 0}, {3, 1, 0, 0, 1}, {4, 1, 0, 0, -1}, {3, 0, 1, -1, 0}, {0, 1, 2, 1, 2}, {7, 1, 2, 1, 2},
    };
    for (const RotationRow& row : rows)
    {
        float x = row.x, y = row.y;
        RotateForOrientation(row.orientation, x, y);
        EXPECT_EQ(x, row.expectedX) << "orientation " << row.orientation;
        EXPECT_EQ(y, row.expectedY) << "orientation " << row.orientation;
    }
    EXPECT_FLOAT_EQ(CorrectHeadingForOrientation(4, 10), 280.0f);
    EXPECT_FLOAT_EQ(CorrectHeadingForOrientation(2, 10), 190.0f);
    EXPECT_FLOAT_EQ(CorrectHeadingForOrientation(3, 300), 30.0f);
    EXPECT_FLOAT_EQ(CorrectHeadingForOrientation(1, 10), 10.0f);
    // The identity attitude in upside-down portrait becomes the half turn about z.
    float q[4] = {0, 0, 0, 1};
    CorrectAttitudeForOrientation(2, q);
    EXPECT_FLOAT_EQ(q[2], 1.0f);
    EXPECT_FLOAT_EQ(q[3], 0.0f);
}

TEST_F(SensorTest, AccelerometerSamplesFromTheMotionThreadFillTheFramesQueue)
{
    ShellStartMotionSensors();
    ASSERT_TRUE(IsAccelerometerRunning());
    SetSensorContentOrientation(3);
    CMMotionInjectAccelerometer(1, 0, -1, 10.0);
    CMMotionInjectAccelerometer(0.5, 0, -1, 10.25);
    // Stopping finishes what the queue holds and ends its thread.
    ShellStopMotionSensors();
    std::vector<AccelerationSample> samples = Samples();
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_FLOAT_EQ(samples[0].x, 0.0f);
    EXPECT_FLOAT_EQ(samples[0].y, 1.0f);
    EXPECT_FLOAT_EQ(samples[0].z, -1.0f);
    EXPECT_FLOAT_EQ(samples[0].deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(samples[1].y, 0.5f);
    EXPECT_FLOAT_EQ(samples[1].deltaTime, 0.25f);

    // The first sample of the next frame empties the queue first.
    UpdateTouches();
    EngineQueueAcceleration(0, 0, 1, 10.5);
    samples = Samples();
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_FLOAT_EQ(samples[0].deltaTime, 0.25f);
}

TEST_F(SensorTest, AFullFrameDropsFurtherSamples)
{
    for (int i = 0; i < kMaxAccelerationSamples + 5; ++i)
        EngineQueueAcceleration(float(i), 0, 0, 1.0 + i);
    std::vector<AccelerationSample> samples = Samples();
    ASSERT_EQ(samples.size(), size_t(kMaxAccelerationSamples));
    EXPECT_EQ(samples.back().x, float(kMaxAccelerationSamples - 1));
    float last[3];
    GetLastAcceleration(last);
    EXPECT_EQ(last[0], float(kMaxAccelerationSamples + 4));
}

TEST_F(SensorTest, NoAccelerometerOrAZeroFrequencyStartsNothing)
{
    settings->SetDefaultValues();
    CMMotionSetAvailability(false, true, true);
    ShellStartMotionSensors();
    EXPECT_FALSE(IsAccelerometerRunning());
    ShellStopMotionSensors();
    CMMotionSetAvailability(true, true, true);
    // A second start with the manager present starts nothing new for the accelerometer.
    ShellStartMotionSensors();
    EXPECT_TRUE(IsAccelerometerRunning());
    ShellStartMotionSensors();
    EXPECT_EQ(CMMotionManagerCount(), 1);
    ShellStopMotionSensors();
    EXPECT_EQ(CMMotionManagerCount(), 0);
}

TEST_F(SensorTest, MotionWithoutGyroscopeInputPassesZerosAndTheIdentity)
{
    ShellStartMotionSensors();
    CMDeviceMotion motion;
    motion.gravity = CMAcceleration{0, -1, 0};
    CMMotionInjectDeviceMotion(motion);
    ShellProcessMotionInput();
    const MotionReadings& readings = GetMotionReadings();
    EXPECT_EQ(readings.gravity[1], 0.0f);
    EXPECT_EQ(readings.attitude[3], 1.0f);

    gShellFeatures.gyroscopeInput = true;
    ShellStopMotionSensors();
    ShellStartMotionSensors();
    motion.attitudeQuaternion = CMQuaternion{0, 0, 0, 1};
    CMMotionInjectDeviceMotion(motion);
    CMMotionInjectGyro(CMRotationRate{1, 2, 3});
    ShellProcessMotionInput();
    gShellFeatures.gyroscopeInput = false;
    // No main view: content orientation 0 leaves the readings as they are.
    EXPECT_EQ(readings.gravity[1], -1.0f);
    EXPECT_EQ(readings.rawRotationRate[0], 1.0f);
    EXPECT_EQ(readings.rawRotationRate[2], 3.0f);
}

TEST_F(SensorTest, ControllerButtonsAndAxesReachTheJoystickRows)
{
    GCController* pad = GCControllerInjectConnect("Acme Pad", true, false);
    pad->extendedGamepad.leftThumbstick.x = 0.5f;
    pad->extendedGamepad.leftThumbstick.y = 0.25f;
    pad->extendedGamepad.rightThumbstick.y = -1.0f;
    pad->extendedGamepad.buttonA = GCControllerButtonInput{true, 1.0f};
    ShellProcessJoystickInput();
    EXPECT_FLOAT_EQ(Joystick(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(Joystick(1, 1), -0.25f);
    EXPECT_FLOAT_EQ(Joystick(1, 3), 1.0f);
    EXPECT_FLOAT_EQ(Joystick(1, 14), 1.0f);
    EXPECT_TRUE(Key("joystick 1 button 14"));
    EXPECT_TRUE(Key("joystick button 14"));
    EXPECT_EQ(ShellGetJoystickCount(), 1);

    // Released: the combined key goes up in the next frame when no controller holds it.
    pad->extendedGamepad.buttonA = GCControllerButtonInput{};
    input->NewInputFrame();
    ShellProcessJoystickInput();
    EXPECT_FALSE(Key("joystick 1 button 14"));
    EXPECT_FALSE(Key("joystick button 14"));
    EXPECT_FLOAT_EQ(Joystick(1, 14), 0.0f);

    // A second controller's button sets the combined key as well; its row is 2.
    GCController* other = GCControllerInjectConnect("Other", false, true);
    other->gamepad.buttonB = GCControllerButtonInput{true, 1.0f};
    other->gamepad.dpad.y = 1.0f;
    ShellProcessJoystickInput();
    EXPECT_TRUE(Key("joystick 2 button 13"));
    EXPECT_TRUE(Key("joystick button 13"));
    EXPECT_FLOAT_EQ(Joystick(2, 1), -1.0f);
}

TEST_F(SensorTest, PausePressesToggleTheLatchForOneFrame)
{
    GCController* pad = GCControllerInjectConnect("Acme Pad", true, false);
    ShellProcessJoystickInput();  // installs the paused handler
    GCControllerInjectPausePress(pad);
    input->NewInputFrame();
    ShellProcessJoystickInput();
    EXPECT_TRUE(input->GetKeyDown(StringToKey("joystick 1 button 0")));
    input->NewInputFrame();
    ShellProcessJoystickInput();
    EXPECT_FALSE(Key("joystick 1 button 0"));
    // Two presses in one frame cancel out.
    GCControllerInjectPausePress(pad);
    GCControllerInjectPausePress(pad);
    input->NewInputFrame();
    ShellProcessJoystickInput();
    EXPECT_FALSE(Key("joystick 1 button 0"));
}

TEST_F(SensorTest, ControllerMotionOverridesTheUpperAxes)
{
    GCController* pad = GCControllerInjectConnect("Acme Pad", true, false);
    pad->hasMotion = true;
    pad->extendedGamepad.buttonX = GCControllerButtonInput{true, 1.0f};
    pad->motion.gravity = CMAcceleration{0.25, 0, 0};
    pad->motion.attitude = CMQuaternion{0, 0, 0, 1};
    ShellProcessJoystickInput();
    EXPECT_FLOAT_EQ(Joystick(1, 15), 0.25f);
    EXPECT_FLOAT_EQ(Joystick(1, 27), 1.0f);
    EXPECT_TRUE(Key("joystick 1 button 15"));
}

TEST_F(SensorTest, JoystickNamesDescribeEachController)
{
    GCControllerInjectConnect("Forwarded Pad", true, true);
    GCControllerInjectConnect("Wired Pad", false, true);
    GCControllerInjectConnect("Air Pad", true, false);
    JoystickNames names;
    names.push_back("stale");
    GetJoystickNames(names);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "[extended,unknown] joystick 1 by Forwarded Pad");
    EXPECT_EQ(names[1], "[basic,wired] joystick 2 by Wired Pad");
    EXPECT_EQ(names[2], "[extended,wireless] joystick 3 by Air Pad");
    char small[8];
    ShellGetJoystickName(0, small, sizeof(small));
    EXPECT_STREQ(small, "[extend");
    ShellGetJoystickName(5, small, sizeof(small));
    EXPECT_STREQ(small, "unknown");
}

TEST_F(SensorTest, WithoutTheFrameworkThereAreNoControllersAndCombinedKeysStayUp)
{
    GCControllerSetFrameworkAvailable(false);
    GCController* pad = GCControllerInjectConnect("Acme Pad", true, false);
    pad->extendedGamepad.buttonA = GCControllerButtonInput{true, 1.0f};
    ShellProcessJoystickInput();
    EXPECT_EQ(ShellGetJoystickCount(), 0);
    EXPECT_FALSE(Key("joystick button 14"));
    JoystickNames names;
    GetJoystickNames(names);
    EXPECT_TRUE(names.empty());
}

TEST_F(SensorTest, LocationAndHeadingReachTheEngineAndFailuresMarkBothStatuses)
{
    CLLocationManager manager;
    LocationServiceDelegate delegate;
    manager.SetDelegate(&delegate);
    manager.StartUpdatingLocation();
    manager.StartUpdatingHeading();
    CLLocation first, last;
    first.latitude = 1;
    last.timestamp = 1.7e9;
    last.latitude = 52.5;
    last.longitude = 13.4;
    last.horizontalAccuracy = 5;
    CLInjectLocations({first, last});
    EXPECT_EQ(GetLocationServiceState().locationStatus, kLocationRunning);
    EXPECT_FLOAT_EQ(GetLocationReading().latitude, 52.5f);
    EXPECT_DOUBLE_EQ(GetLocationReading().timestamp, 1.7e9);
    CLHeading heading;
    heading.magneticHeading = 10;
    heading.trueHeading = 20;
    heading.x = 1;
    CLInjectHeading(heading);
    EXPECT_EQ(GetLocationServiceState().headingStatus, kLocationRunning);
    EXPECT_FLOAT_EQ(GetHeadingReading().magneticHeading, 10.0f);
    EXPECT_FALSE(delegate.ShouldDisplayHeadingCalibration(&manager));
    CLInjectFailure(1);
    EXPECT_EQ(GetLocationServiceState().locationStatus, kLocationFailed);
    EXPECT_EQ(GetLocationServiceState().headingStatus, kLocationFailed);
}
