// The built-in worlds of the "game" data (BuiltInWorldXml.h) as text assets of the resources under
// the built-in prefix.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class ContentIdentifiers;
class Object;
class SerializedFileWriter;

class WorldContent
{
public:
    explicit WorldContent(ContentIdentifiers& identifiers) : m_Identifiers(identifiers) {}
    ~WorldContent();
    WorldContent(const WorldContent&) = delete;
    WorldContent& operator=(const WorldContent&) = delete;

    // The text assets, placed in the assets file from firstPathID on; answers the next free id.
    int64_t MakeAssets(const std::string& assetsFile, int64_t firstPathID);
    void AddAssets(SerializedFileWriter& writer) const;
    // Lists every world under its resource path.
    void FillResources(Object& resourceManager) const;

private:
    ContentIdentifiers& m_Identifiers;
    std::vector<Object*> m_Assets;
};
