// CoreMotion's motion manager (CMMotionManager) and the operation queue (NSOperationQueue) its
// accelerometer handler runs on. Each queue has a real worker thread. Samples arrive through the
// injection functions: accelerometer samples run every active handler on its queue's thread;
// gyroscope and device-motion samples become the latest readings of managers with those updates
// running. Which sensors exist is part of the injected device state.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

struct CMAcceleration { double x = 0, y = 0, z = 0; };
struct CMRotationRate { double x = 0, y = 0, z = 0; };
struct CMQuaternion { double x = 0, y = 0, z = 0, w = 1; };

struct CMAccelerometerData
{
    CMAcceleration acceleration;
    double timestamp = 0;
};

struct CMGyroData
{
    CMRotationRate rotationRate;
};

struct CMDeviceMotion
{
    CMRotationRate rotationRate;
    CMAcceleration userAcceleration;
    CMAcceleration gravity;
    CMQuaternion attitudeQuaternion;
};

// Runs operations one at a time, in order, on its own thread.
class NSOperationQueue
{
public:
    NSOperationQueue();
    // Finishes the queued operations, then stops the thread.
    ~NSOperationQueue();
    NSOperationQueue(const NSOperationQueue&) = delete;
    NSOperationQueue& operator=(const NSOperationQueue&) = delete;

    void AddOperation(std::function<void()> operation);
    // Blocks until every operation added so far has run.
    void WaitUntilAllOperationsAreFinished();

private:
    void Run();
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<std::function<void()>> m_Operations;
    bool m_Running = false;
    bool m_Stopping = false;
    std::thread m_Thread;
};

typedef std::function<void(const CMAccelerometerData& data)> CMAccelerometerHandler;

class CMMotionManager
{
public:
    CMMotionManager();
    ~CMMotionManager();
    CMMotionManager(const CMMotionManager&) = delete;
    CMMotionManager& operator=(const CMMotionManager&) = delete;

    bool IsAccelerometerAvailable() const;
    bool IsGyroAvailable() const;
    bool IsDeviceMotionAvailable() const;

    // The queue must outlive the updates (stop them before destroying it).
    void StartAccelerometerUpdatesToQueue(NSOperationQueue* queue, CMAccelerometerHandler handler);
    void StopAccelerometerUpdates();
    bool IsAccelerometerActive() const;
    void SetAccelerometerUpdateInterval(double seconds) { m_AccelerometerInterval = seconds; }
    double GetAccelerometerUpdateInterval() const { return m_AccelerometerInterval; }

    // Start fails (logged) on a device without the sensor.
    void StartGyroUpdates();
    void StopGyroUpdates();
    bool IsGyroActive() const { return m_GyroActive; }
    void SetGyroUpdateInterval(double seconds) { m_GyroInterval = seconds; }
    // Null until a sample arrived while the updates run.
    const CMGyroData* GetGyroData() const { return m_HaveGyro ? &m_Gyro : nullptr; }

    void StartDeviceMotionUpdates();
    void StopDeviceMotionUpdates();
    bool IsDeviceMotionActive() const { return m_DeviceMotionActive; }
    void SetDeviceMotionUpdateInterval(double seconds) { m_DeviceMotionInterval = seconds; }
    const CMDeviceMotion* GetDeviceMotion() const { return m_HaveDeviceMotion ? &m_DeviceMotion : nullptr; }

private:
    friend void CMMotionInjectAccelerometer(double, double, double, double);
    friend void CMMotionInjectGyro(const CMRotationRate&);
    friend void CMMotionInjectDeviceMotion(const CMDeviceMotion&);

    mutable std::mutex m_Mutex;
    NSOperationQueue* m_AccelerometerQueue = nullptr;
    CMAccelerometerHandler m_AccelerometerHandler;
    double m_AccelerometerInterval = 0, m_GyroInterval = 0, m_DeviceMotionInterval = 0;
    bool m_GyroActive = false, m_DeviceMotionActive = false;
    bool m_HaveGyro = false, m_HaveDeviceMotion = false;
    CMGyroData m_Gyro;
    CMDeviceMotion m_DeviceMotion;
};

// The device's sensors (all present by default).
void CMMotionSetAvailability(bool accelerometer, bool gyroscope, bool deviceMotion);
// Injection: one accelerometer sample (in g, timestamp in seconds of system uptime).
void CMMotionInjectAccelerometer(double x, double y, double z, double timestamp);
void CMMotionInjectGyro(const CMRotationRate& rate);
void CMMotionInjectDeviceMotion(const CMDeviceMotion& motion);
// Number of motion managers in existence (tests).
int CMMotionManagerCount();
