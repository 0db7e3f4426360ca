// Data assets of the application's asset catalog (NSDataAsset, from iOS 9 on). The stand-in's
// catalog is the bundle's "DataAssets" folder: each regular file below it is the data of the
// asset named by its path inside that folder ("levels/first" for DataAssets/levels/first).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DataAsset
{
public:
    // Whether the system has the class at all: from system version 9 on (the device profile's).
    static bool IsClassAvailable();
    // The asset of that name with its data read; null when there is none. Names are catalog
    // names, never paths: an empty, absolute or "."/".." component never reaches a file.
    static std::shared_ptr<const DataAsset> Named(const std::string& name);

    const std::string& Name() const { return m_Name; }
    const std::vector<uint8_t>& Data() const { return m_Data; }

    DataAsset(std::string name, std::vector<uint8_t> data) : m_Name(std::move(name)), m_Data(std::move(data)) {}

private:
    std::string m_Name;
    std::vector<uint8_t> m_Data;
};
