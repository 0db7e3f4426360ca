#include "Tools/ContentBuilder/GameNewsContent.h"
#include <filesystem>
#include <fstream>

bool WriteGameNewsFixture(const std::string& folder)
{
    const std::string json = GameNews::FixtureJson();
    std::ofstream file(std::filesystem::path(folder) / GameNews::kFixtureFileName, std::ios::binary | std::ios::trunc);
    file.write(json.data(), std::streamsize(json.size()));
    return bool(file);
}
