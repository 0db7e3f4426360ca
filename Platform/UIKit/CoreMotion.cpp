#include "Platform/UIKit/CoreMotion.h"
#include <algorithm>
#include <vector>
#include "Platform/Darwin/SystemLog.h"

namespace
{
    // Kept for the process: managers owned by static objects are destroyed at exit in any order.
    std::mutex& s_MotionManagersMutex = *new std::mutex();
    std::vector<CMMotionManager*>& s_MotionManagers = *new std::vector<CMMotionManager*>();
    bool s_HasAccelerometer = true, s_HasGyro = true, s_HasDeviceMotion = true;
}

NSOperationQueue::NSOperationQueue() : m_Thread([this] { Run(); }) {}

NSOperationQueue::~NSOperationQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_Changed.notify_all();
    m_Thread.join();
}

void NSOperationQueue::AddOperation(std::function<void()> operation)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Operations.push_back(std::move(operation));
    }
    m_Changed.notify_all();
}

void NSOperationQueue::WaitUntilAllOperationsAreFinished()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Changed.wait(lock, [this] { return m_Operations.empty() && !m_Running; });
}

void NSOperationQueue::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Changed.wait(lock, [this] { return m_Stopping || !m_Operations.empty(); });
        if (m_Operations.empty())
            return;
        std::function<void()> operation = std::move(m_Operations.front());
        m_Operations.pop_front();
        m_Running = true;
        lock.unlock();
        operation();
        lock.lock();
        m_Running = false;
        m_Changed.notify_all();
    }
}

CMMotionManager::CMMotionManager()
{
    std::lock_guard<std::mutex> lock(s_MotionManagersMutex);
    s_MotionManagers.push_back(this);
}

CMMotionManager::~CMMotionManager()
{
    std::lock_guard<std::mutex> lock(s_MotionManagersMutex);
    s_MotionManagers.erase(std::remove(s_MotionManagers.begin(), s_MotionManagers.end(), this), s_MotionManagers.end());
}

bool CMMotionManager::IsAccelerometerAvailable() const { return s_HasAccelerometer; }
bool CMMotionManager::IsGyroAvailable() const { return s_HasGyro; }
bool CMMotionManager::IsDeviceMotionAvailable() const { return s_HasDeviceMotion; }

void CMMotionManager::StartAccelerometerUpdatesToQueue(NSOperationQueue* queue, CMAccelerometerHandler handler)
{
    if (!s_HasAccelerometer || queue == nullptr || !handler)
    {
        SystemLogWrite(3, "CMMotionManager: accelerometer updates cannot start");
        return;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_AccelerometerQueue = queue;
    m_AccelerometerHandler = std::move(handler);
}

void CMMotionManager::StopAccelerometerUpdates()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_AccelerometerQueue = nullptr;
    m_AccelerometerHandler = nullptr;
}

bool CMMotionManager::IsAccelerometerActive() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_AccelerometerQueue != nullptr;
}

void CMMotionManager::StartGyroUpdates()
{
    if (!s_HasGyro)
    {
        SystemLogWrite(3, "CMMotionManager: no gyroscope");
        return;
    }
    m_GyroActive = true;
}

void CMMotionManager::StopGyroUpdates()
{
    m_GyroActive = false;
    m_HaveGyro = false;
}

void CMMotionManager::StartDeviceMotionUpdates()
{
    if (!s_HasDeviceMotion)
    {
        SystemLogWrite(3, "CMMotionManager: no device motion");
        return;
    }
    m_DeviceMotionActive = true;
}

void CMMotionManager::StopDeviceMotionUpdates()
{
    m_DeviceMotionActive = false;
    m_HaveDeviceMotion = false;
}

void CMMotionSetAvailability(bool accelerometer, bool gyroscope, bool deviceMotion)
{
    s_HasAccelerometer = accelerometer;
    s_HasGyro = gyroscope;
    s_HasDeviceMotion = deviceMotion;
}

void CMMotionInjectAccelerometer(double x, double y, double z, double timestamp)
{
    CMAccelerometerData data;
    data.acceleration = CMAcceleration{x, y, z};
    data.timestamp = timestamp;
    std::lock_guard<std::mutex> lock(s_MotionManagersMutex);
    for (CMMotionManager* manager : s_MotionManagers)
    {
        std::lock_guard<std::mutex> managerLock(manager->m_Mutex);
        if (manager->m_AccelerometerQueue != nullptr)
        {
            CMAccelerometerHandler handler = manager->m_AccelerometerHandler;
            manager->m_AccelerometerQueue->AddOperation([handler, data] { handler(data); });
        }
    }
}

void CMMotionInjectGyro(const CMRotationRate& rate)
{
    std::lock_guard<std::mutex> lock(s_MotionManagersMutex);
    for (CMMotionManager* manager : s_MotionManagers)
        if (manager->m_GyroActive)
        {
            manager->m_Gyro.rotationRate = rate;
            manager->m_HaveGyro = true;
        }
}

void CMMotionInjectDeviceMotion(const CMDeviceMotion& motion)
{
    std::lock_guard<std::mutex> lock(s_MotionManagersMutex);
    for (CMMotionManager* manager : s_MotionManagers)
        if (manager->m_DeviceMotionActive)
        {
            manager->m_DeviceMotion = motion;
            manager->m_HaveDeviceMotion = true;
        }
}

int CMMotionManagerCount()
{
    std::lock_guard<std::mutex> lock(s_MotionManagersMutex);
    return int(s_MotionManagers.size());
}
