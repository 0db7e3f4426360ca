// CoreLocation's manager (CLLocationManager) and its delegate. Tests inject locations, headings
// and failures, which reach the delegate of every manager that is updating. Main thread only.
#pragma once
#include <vector>

struct CLLocation
{
    // Seconds since 1970.
    double timestamp = 0;
    double latitude = 0, longitude = 0, altitude = 0;
    double horizontalAccuracy = 0, verticalAccuracy = 0;
};

struct CLHeading
{
    double magneticHeading = 0, trueHeading = 0;
    double x = 0, y = 0, z = 0;
    double timestamp = 0;
};

extern const double kCLLocationAccuracyKilometer;

class CLLocationManager;

class CLLocationManagerDelegate
{
public:
    virtual ~CLLocationManagerDelegate() = default;
    virtual void DidUpdateLocations(CLLocationManager*, const std::vector<CLLocation>&) {}
    virtual void DidUpdateHeading(CLLocationManager*, const CLHeading&) {}
    virtual bool ShouldDisplayHeadingCalibration(CLLocationManager*) { return false; }
    virtual void DidFailWithError(CLLocationManager*, int) {}
};

class CLLocationManager
{
public:
    CLLocationManager();
    ~CLLocationManager();
    CLLocationManager(const CLLocationManager&) = delete;
    CLLocationManager& operator=(const CLLocationManager&) = delete;

    // Not owned.
    void SetDelegate(CLLocationManagerDelegate* delegate) { m_Delegate = delegate; }
    void SetDesiredAccuracy(double accuracy) { m_DesiredAccuracy = accuracy; }
    void SetDistanceFilter(double metres) { m_DistanceFilter = metres; }
    void StartUpdatingLocation() { m_UpdatingLocation = true; }
    void StopUpdatingLocation() { m_UpdatingLocation = false; }
    void StartUpdatingHeading() { m_UpdatingHeading = true; }
    void StopUpdatingHeading() { m_UpdatingHeading = false; }

private:
    friend void CLInjectLocations(const std::vector<CLLocation>&);
    friend void CLInjectHeading(const CLHeading&);
    friend void CLInjectFailure(int);
    CLLocationManagerDelegate* m_Delegate = nullptr;
    double m_DesiredAccuracy = 0, m_DistanceFilter = 0;
    bool m_UpdatingLocation = false, m_UpdatingHeading = false;
};

void CLInjectLocations(const std::vector<CLLocation>& locations);
void CLInjectHeading(const CLHeading& heading);
// A failure reaches every manager with a delegate that is updating location or heading.
void CLInjectFailure(int errorCode);
