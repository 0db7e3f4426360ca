// A throw-away application bundle and sandbox for shell tests: the device profile points at them,
// the information dictionary is written from the keys given, and files can be placed in the
// bundle. Everything is removed and the previous profile restored at the end.
#pragma once
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/UIKit/UIScreen.h"

class ShellBundleFixture
{
public:
    ShellBundleFixture()
    {
        char folder[] = "/tmp/vexel-shell-bundle-XXXXXX";
        EXPECT_NE(mkdtemp(folder), nullptr);
        m_Root = folder;
        std::filesystem::create_directories(m_Root / "Game.app");
        std::filesystem::create_directories(m_Root / "Sandbox" / "Documents");
        m_Saved = GetDeviceProfile();
        profile = m_Saved;
        profile.bundlePath = Bundle();
        profile.sandboxPath = Sandbox();
        Apply();
    }
    ~ShellBundleFixture()
    {
        SetDeviceProfile(m_Saved);
        UIScreenResetForTests();
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }
    std::string Bundle() const { return (m_Root / "Game.app").string(); }
    std::string Sandbox() const { return (m_Root / "Sandbox").string(); }
    std::string Root() const { return m_Root.string(); }
    // The profile as changed by the test, applied (the screens reset to it).
    void Apply()
    {
        SetDeviceProfile(profile);
        UIScreenResetForTests();
    }
    // Info.plist with the given XML entries inside its root dictionary.
    void WriteInfo(const std::string& entries) const
    {
        WriteFile("Info.plist", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + entries + "</dict>\n</plist>\n");
    }
    void WriteFile(const std::string& relative, const std::string& contents) const
    {
        const std::filesystem::path path = m_Root / "Game.app" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
    }
    // A PNG header of that size (all the image stand-in reads).
    void WritePng(const std::string& relative, uint32_t width = 4, uint32_t height = 4) const
    {
        std::string bytes = std::string("\x89PNG\r\n\x1A\n", 8) + std::string("\0\0\0\x0DIHDR", 8);
        for (uint32_t v : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.push_back(char((v >> shift) & 0xFF));
        WriteFile(relative, bytes + std::string(5, '\0'));
    }

    DeviceProfile profile;

private:
    std::filesystem::path m_Root;
    DeviceProfile m_Saved;
};
