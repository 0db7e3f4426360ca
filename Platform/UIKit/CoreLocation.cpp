#include "Platform/UIKit/CoreLocation.h"
#include <algorithm>

const double kCLLocationAccuracyKilometer = 1000.0;

namespace
{
    // Kept for the process: managers owned by static objects are destroyed at exit in any order.
    std::vector<CLLocationManager*>& s_Managers = *new std::vector<CLLocationManager*>();
}

CLLocationManager::CLLocationManager() { s_Managers.push_back(this); }
CLLocationManager::~CLLocationManager() { s_Managers.erase(std::remove(s_Managers.begin(), s_Managers.end(), this), s_Managers.end()); }

void CLInjectLocations(const std::vector<CLLocation>& locations)
{
    if (locations.empty())
        return;
    const std::vector<CLLocationManager*> managers = s_Managers;
    for (CLLocationManager* manager : managers)
        if (manager->m_UpdatingLocation && manager->m_Delegate != nullptr)
            manager->m_Delegate->DidUpdateLocations(manager, locations);
}

void CLInjectHeading(const CLHeading& heading)
{
    const std::vector<CLLocationManager*> managers = s_Managers;
    for (CLLocationManager* manager : managers)
        if (manager->m_UpdatingHeading && manager->m_Delegate != nullptr)
            manager->m_Delegate->DidUpdateHeading(manager, heading);
}

void CLInjectFailure(int errorCode)
{
    const std::vector<CLLocationManager*> managers = s_Managers;
    for (CLLocationManager* manager : managers)
        if ((manager->m_UpdatingLocation || manager->m_UpdatingHeading) && manager->m_Delegate != nullptr)
            manager->m_Delegate->DidFailWithError(manager, errorCode);
}
