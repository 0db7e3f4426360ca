// The application domain of the user defaults: its store in the sandbox's Library folder, read
// back by a new process, refused when torn, and replaced atomically by a save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/Darwin/SystemLog.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/ShellPaths/ShellPaths.h"

namespace
{
    class UserDefaultsStore : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            char pattern[] = "/tmp/vexel-defaults-XXXXXX";
            ASSERT_NE(mkdtemp(pattern), nullptr);
            m_Sandbox = pattern;
            m_Saved = GetDeviceProfile();
            DeviceProfile profile = m_Saved;
            profile.sandboxPath = m_Sandbox.string();
            profile.bundleIdentifier = "com.vexel.tests";
            SetDeviceProfile(profile);
            ShellPathsReset();
            UserDefaults::Standard().ForgetLoadedDomain();
            SystemLogClear();
        }
        void TearDown() override
        {
            UserDefaults::Standard().ForgetLoadedDomain();
            SetDeviceProfile(m_Saved);
            ShellPathsReset();
            std::filesystem::remove_all(m_Sandbox);
        }

        static PlistValue Integer(int64_t value)
        {
            PlistValue v;
            v.type = PlistValue::kInteger;
            v.integer = value;
            return v;
        }
        static PlistValue Text(const char* text)
        {
            PlistValue v;
            v.type = PlistValue::kString;
            v.text = text;
            return v;
        }
        static std::string Read(const std::string& path)
        {
            std::ifstream file(path, std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            return bytes.str();
        }
        static bool LogMentions(const char* part)
        {
            for (const SystemLogEntry& entry : SystemLogCopyEntries())
                if (entry.text.find(part) != std::string::npos)
                    return true;
            return false;
        }

        std::filesystem::path m_Sandbox;
        DeviceProfile m_Saved;
    };
}

TEST_F(UserDefaultsStore, SavedValuesKeepTheirTypesInTheNextProcess)
{
    UserDefaults& defaults = UserDefaults::Standard();
    EXPECT_EQ(defaults.StorePath(), (m_Sandbox / "Library/Preferences/com.vexel.tests.plist").string());
    PlistValue real;
    real.type = PlistValue::kReal;
    real.real = double(0.1f);
    defaults.SetObject("score", Integer(-7));
    defaults.SetObject("volume", real);
    defaults.SetObject("name", Text("a<b & \xC3\xA9"));
    ASSERT_TRUE(defaults.Synchronize());

    defaults.ForgetLoadedDomain();
    PlistValue value;
    ASSERT_TRUE(defaults.ObjectForKey("score", value));
    EXPECT_EQ(value.type, PlistValue::kInteger);
    EXPECT_EQ(value.integer, -7);
    ASSERT_TRUE(defaults.ObjectForKey("volume", value));
    EXPECT_EQ(value.type, PlistValue::kReal);
    EXPECT_EQ(float(value.real), 0.1f);
    ASSERT_TRUE(defaults.ObjectForKey("name", value));
    EXPECT_EQ(value.text, "a<b & \xC3\xA9");
    // The system domain's keys are listed after the application's.
    const std::vector<std::string> keys = defaults.DictionaryRepresentationKeys();
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "score", "volume", "AppleLanguages"}));
}

TEST_F(UserDefaultsStore, StoreCutShortAnywhereIsSetAsideWithAWarningAndTheDefaultsAreUsed)
{
    UserDefaults& defaults = UserDefaults::Standard();
    defaults.SetObject("level", Integer(3));
    defaults.SetObject("player", Text("craft"));
    ASSERT_TRUE(defaults.Synchronize());
    const std::string path = defaults.StorePath();
    const std::string whole = Read(path);
    ASSERT_FALSE(whole.empty());
    for (size_t length = 0; length < whole.size(); ++length)
    {
        {
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file.write(whole.data(), std::streamsize(length));
        }
        SystemLogClear();
        defaults.ForgetLoadedDomain();
        PlistValue value;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(defaults.ObjectForKey("level", value)) << "cut at " << length;
        EXPECT_FALSE(defaults.ObjectForKey("player", value)) << "cut at " << length;
        const std::string console = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(LogMentions("cannot be read")) << "cut at " << length;
        // Set aside whole under a name of its own, not deleted and not over an earlier one; the
        // console says so once, naming it.
        const std::string aside = path + ".unreadable" + (length == 0 ? std::string() : "." + std::to_string(length + 1));
        EXPECT_EQ(Read(aside), whole.substr(0, length)) << "cut at " << length;
        EXPECT_EQ(console.find("cannot be read"), console.rfind("cannot be read")) << console;
        EXPECT_NE(console.find("set aside as \"" + aside + "\""), std::string::npos) << console;
        EXPECT_FALSE(std::filesystem::exists(path)) << "cut at " << length;
    }
    EXPECT_EQ(Read(path + ".unreadable"), "");
    // The defaults work on: a new save writes a readable store.
    defaults.SetObject("level", Integer(4));
    ASSERT_TRUE(defaults.Synchronize());
    defaults.ForgetLoadedDomain();
    PlistValue value;
    ASSERT_TRUE(defaults.ObjectForKey("level", value));
    EXPECT_EQ(value.integer, 4);
}

// A process killed while it saves over and over leaves the old or the new store, never a torn one.
TEST_F(UserDefaultsStore, KillDuringASaveLeavesAWholeStore)
{
    UserDefaults& defaults = UserDefaults::Standard();
    defaults.SetObject("count", Integer(0));
    ASSERT_TRUE(defaults.Synchronize());
    for (int round = 0; round < 5; ++round)
    {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(ready[0]);
            std::string padding(4096, 'x');
            for (int64_t n = 1;; ++n)
            {
                defaults.SetObject("count", Integer(n));
                defaults.SetObject("padding", Text(padding.c_str()));
                defaults.Synchronize();
                if (n == 3 && write(ready[1], "r", 1) != 1)
                    _exit(2);
            }
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        SystemLogClear();
        defaults.ForgetLoadedDomain();
        PlistValue value;
        ASSERT_TRUE(defaults.ObjectForKey("count", value)) << "round " << round;
        EXPECT_GE(value.integer, 3);
        EXPECT_FALSE(LogMentions("cannot be read"));
    }
}
