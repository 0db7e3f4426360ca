// Runs a test with the global job system rebuilt for a device with (parameter + 1) processors,
// and restores the default system afterwards.
#pragma once
#include <gtest/gtest.h>
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"

class JobWorkerScope
{
public:
    explicit JobWorkerScope(uint32_t workers) : m_HadJobSystem(JobSystemExists())
    {
        DestroyJobSystem();
        DeviceProfile profile = GetDefaultDeviceProfile();
        profile.processorCount = int32_t(workers) + 1;
        SetDeviceProfile(profile);
        InitJobSystem();
    }
    ~JobWorkerScope()
    {
        DestroyJobSystem();
        SetDeviceProfile(GetDefaultDeviceProfile());
        if (m_HadJobSystem)
            InitJobSystem();
    }
    JobWorkerScope(const JobWorkerScope&) = delete;
    JobWorkerScope& operator=(const JobWorkerScope&) = delete;

private:
    bool m_HadJobSystem;
};
