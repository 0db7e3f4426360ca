// The showcase's services corner through vexel-player (Tools/ContentBuilder/ShowcaseServicesContent.h):
// Driven.ServiceProbe prints the analytics settings the content builder stored and the analytics
// manager's answers ("", false and the device profile's identifier); with VEXEL_HWSTATS_URL at this
// test's loopback server exactly one form post of the hardware report reaches "/HWStats.cgi", a
// second run on the same sandbox posts none ("StatsDone" is "yes"), a batch-mode run and a run
// given an outside address post none and open no socket (the second warns once); the frames are
// the showcase's. With VEXEL_CLOUD_EVENTS_URL at the server the probe posts its three events
// once, archived in one block folder of the sandbox, and downloads its file twice, the second
// time answered 304 through the entity tag. Once Driven.CornerView has moved the camera to the
// corner (F3), the frame is the computed corner frame.
#include <gtest/gtest.h>
#include <httplib.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <regex>
#include <string>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/ShowcaseServicesContent.h"
#include "Tools/VexelPlayer/ServiceAddresses.h"
#include "tests/Common/LoopbackHttpServer.h"
#include "tests/Player/SocketGuard/SocketGuard.h"
#include "tests/Player/Tests/PlayerRun.h"
#include "tests/Player/Tests/ShowcaseFrame.h"
#include "tests/Player/Tests/ShowcaseServicesFrame.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_SHOWCASE_DIR)
namespace
{
    // The reports the server was sent, by path.
    struct Reports
    {
        std::mutex mutex;
        std::vector<std::string> bodies, contentTypes;
        std::atomic<int> updates{0};
    };

    void Route(LoopbackHttpServer& server, Reports& reports)
    {
        server.Routes().Post("/HWStats.cgi", [&reports](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard<std::mutex> lock(reports.mutex);
            reports.bodies.push_back(request.body);
            reports.contentTypes.push_back(request.get_header_value("Content-Type"));
            response.set_content("ok", "text/plain");
        });
        server.Routes().Post("/HWStatsUpdate.cgi", [&reports](const httplib::Request&, httplib::Response& response) {
            ++reports.updates;
            response.set_content("ok", "text/plain");
        });
    }

    std::string ExpectedProbeLine()
    {
        const ShowcaseServices::AnalyticsSettings& s = ShowcaseServices::kSettings;
        return std::string("enabled ") + (s.enabled ? "1" : "0") + " testMode " + (s.testMode ? "1" : "0") + " testEventUrl '" + s.testEventUrl +
               "' testConfigUrl '" + s.testConfigUrl + "' adsId '' adsTracking 0 deviceId '" + GetDefaultDeviceProfile().vendorIdentifier + "'";
    }

    std::string ShowcaseArguments(const std::filesystem::path& folder, const char* shots)
    {
        return std::string("-datafolder '") + VEXEL_PLAYER_SHOWCASE_DIR + "' -virtual-clock 30 -frames 30 -screenshot-at 10,20,30 -screenshot '" +
               (folder / shots).string() + ".png'";
    }

    std::string Environment(const std::string& address)
    {
        return std::string(ServiceAddresses::kHardwareStatsURLVariable) + "='" + address + "' LD_PRELOAD='" + VEXEL_SOCKET_GUARD + "'";
    }

    std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string CloudEnvironment(const std::string& address)
    {
        return address.empty() ? std::string() : std::string(" ") + ServiceAddresses::kCloudEventsURLVariable + "='" + address + "'";
    }

    void ExpectShowcaseFrames(const std::filesystem::path& folder, const char* shots)
    {
        const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
        const uint32_t width = uint32_t(screen.widthPoints * screen.scale), height = uint32_t(screen.heightPoints * screen.scale);
        for (int frameNumber : {10, 20, 30})
        {
            SCOPED_TRACE(frameNumber);
            char name[64];
            std::snprintf(name, sizeof(name), "%s-%05d.png", shots, frameNumber);
            uint32_t w = 0, h = 0;
            std::vector<uint8_t> rgba;
            ASSERT_TRUE(ReadRGBAPNG((folder / name).string(), w, h, rgba));
            EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(ComputeShowcaseFrame(width, height, frameNumber), rgba, 2)) << "pixels unlike the showcase's frame";
        }
    }
}

TEST(ShowcaseServices, OneReportReachesTheLoopbackServerAndASecondRunSendsNone)
{
    LoopbackHttpServer server;
    Reports reports;
    Route(server, reports);
    server.Start();
    ASSERT_TRUE(server.IsRunning());
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_showcase_services");
    const char* const shots[2] = {"first", "second"};
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(shots[run]);
        const ChildProcessResult r = RunPlayer(folder, ShowcaseArguments(folder, shots[run]), Environment(server.URL("")));
        ASSERT_EQ(0, r.status) << r.output;
        EXPECT_EQ("", LoggedMessages(r.output)) << r.output;
        EXPECT_EQ("", ProblemLines(r.output)) << r.output;
        EXPECT_EQ(LinesWithPrefix(r.output, ShowcaseServices::kProbeLinePrefix), std::vector<std::string>{ExpectedProbeLine()}) << r.output;
        // The report's post is the run's only socket.
        EXPECT_EQ(CountOf(r.output, kSocketGuardLine) != 0, run == 0) << r.output;
        ExpectShowcaseFrames(folder, shots[run]);
    }
    std::lock_guard<std::mutex> lock(reports.mutex);
    ASSERT_EQ(reports.bodies.size(), 1u);
    EXPECT_EQ(reports.contentTypes[0], "application/x-www-form-urlencoded");
    const std::string& body = reports.bodies[0];
    EXPECT_EQ(body.rfind("os=", 0), 0u) << body;
    EXPECT_NE(body.find("&platform=8&"), std::string::npos) << body;
    EXPECT_NE(body.find("&model=" + GetDefaultDeviceProfile().model + "&"), std::string::npos) << body;
    EXPECT_NE(body.find("&uuid=" + GetDefaultDeviceProfile().vendorIdentifier + "&"), std::string::npos) << body;
    EXPECT_EQ(reports.updates.load(), 0);
    std::filesystem::remove_all(folder);
}

TEST(ShowcaseServices, BatchModeAndAnOutsideAddressSendNothingAndOpenNoSocket)
{
    LoopbackHttpServer server;
    Reports reports;
    Route(server, reports);
    server.Start();
    ASSERT_TRUE(server.IsRunning());
    struct Case
    {
        const char* name;
        const char* switches;
        std::string address;
        std::string cloudAddress;
        size_t warnings;
    };
    const Case kCases[] = {{"batch mode", " -batchmode", server.URL(""), "", 0},
                           {"outside address", "", "https://stats.example.com", "", 1},
                           {"outside cloud address", "", "", "https://events.example.com/e", 1}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = PlayerTestFolder("vexel_player_showcase_services_refused");
        const ChildProcessResult r =
            RunPlayer(folder, ShowcaseArguments(folder, "shot") + c.switches, Environment(c.address) + CloudEnvironment(c.cloudAddress));
        ASSERT_EQ(0, r.status) << r.output;
        EXPECT_EQ(0u, CountOf(r.output, kSocketGuardLine)) << r.output;
        EXPECT_EQ(LinesWithPrefix(r.output, ShowcaseServices::kCloudLinePrefix), std::vector<std::string>{}) << r.output;
        // The probe's warning is logged from its script method, with the script's stack instead of
        // a file trailer.
        const std::string warnings = c.cloudAddress.empty() ? LoggedMessages(r.output) : r.output;
        EXPECT_EQ(c.warnings, CountOf(warnings, "not a numeric loopback address")) << r.output;
        EXPECT_EQ(LoggedMessageCountsOf(r.output).warnings, (long long)c.warnings) << r.output;
        EXPECT_EQ("", ErrorLines(r.output)) << r.output;
        std::filesystem::remove_all(folder);
    }
    std::lock_guard<std::mutex> lock(reports.mutex);
    EXPECT_EQ(reports.bodies.size(), 0u);
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST(ShowcaseServices, TheProbePostsItsArchivedEventsAndDownloadsItsFileTwice)
{
    struct Served
    {
        std::mutex mutex;
        std::vector<std::string> posts, askedTags;
    } served;
    const std::string fileBody = "the showcase's downloaded file\n";
    LoopbackHttpServer server;
    server.Routes().Post("/showcase-events", [&served](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard<std::mutex> lock(served.mutex);
        served.posts.push_back(request.body);
        response.set_content("{}", "application/json");
    });
    server.Routes().Get(std::string("/") + ShowcaseServices::kCloudFileName, [&served, &fileBody](const httplib::Request& request, httplib::Response& response) {
        const std::string asked = request.get_header_value("If-None-Match");
        {
            std::lock_guard<std::mutex> lock(served.mutex);
            served.askedTags.push_back(asked);
        }
        response.set_header("ETag", "\"f1\"");
        if (asked == "\"f1\"")
            response.status = 304;
        else
            response.set_content(fileBody, "text/plain");
    });
    server.Start();
    ASSERT_TRUE(server.IsRunning());
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_showcase_services_cloud");
    const ChildProcessResult r = RunPlayer(folder, ShowcaseArguments(folder, "cloud"), Environment("") + CloudEnvironment(server.URL("/showcase-events")));
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ("", LoggedMessages(r.output)) << r.output;
    EXPECT_EQ("", ProblemLines(r.output)) << r.output;
    EXPECT_EQ(LinesWithPrefix(r.output, ShowcaseServices::kCloudLinePrefix),
              (std::vector<std::string>{"posted 3 status 200", std::string("file ") + ShowcaseServices::kCloudFileName + " tag \"f1\" modified 1 status 200",
                                        std::string("file ") + ShowcaseServices::kCloudFileName + " tag \"f1\" modified 0 status 304"}))
        << r.output;
    ExpectShowcaseFrames(folder, "cloud");

    std::string events;
    for (const char* text : ShowcaseServices::kCloudEvents)
        events += std::string(events.empty() ? "" : ",") + text;
    {
        std::lock_guard<std::mutex> lock(served.mutex);
        EXPECT_EQ(served.posts, std::vector<std::string>{std::string("{\"") + ShowcaseServices::kCloudHeaderMember + "\":" + ShowcaseServices::kCloudSessionHeader +
                                                         ",\"" + ShowcaseServices::kCloudEventsMember + "\":[" + events + "]}"});
        EXPECT_EQ(served.askedTags, (std::vector<std::string>{"", "\"f1\""}));
    }

    // One block folder in the archive, holding the three lines and the session header.
    const std::filesystem::path documents = folder / "Sandbox" / "Documents";
    std::vector<std::filesystem::path> blocks;
    for (const auto& entry : std::filesystem::directory_iterator(documents / ShowcaseServices::kCloudArchiveFolder))
        blocks.push_back(entry.path());
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_TRUE(std::regex_match(blocks[0].filename().string(), std::regex("[0-9]+\\.[0-9a-f]{8}"))) << blocks[0];
    std::string lines;
    for (const char* text : ShowcaseServices::kCloudEvents)
        lines += std::string(text) + "\n";
    EXPECT_EQ(ReadFile(blocks[0] / "e"), lines);
    EXPECT_EQ(ReadFile(blocks[0] / "s"), ShowcaseServices::kCloudSessionHeader);
    EXPECT_EQ(ReadFile(documents / ShowcaseServices::kCloudServiceFolder / ShowcaseServices::kCloudFileName), fileBody);
    std::filesystem::remove_all(folder);
}

TEST(ShowcaseServices, TheCornerViewShowsTheCornersComputedFrame)
{
    const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
    const uint32_t width = uint32_t(screen.widthPoints * screen.scale), height = uint32_t(screen.heightPoints * screen.scale);
    const ShowcaseServicesFrame expected = ComputeShowcaseServicesFrame(width, height);
    EXPECT_LT(expected.maskedPixels, size_t(width) * height / 4);
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_showcase_services_corner");
    const std::filesystem::path input = folder / "keys.txt";
    std::ofstream(input) << "2 key " << ShowcaseServices::kCornerViewKey << " down\n3 key " << ShowcaseServices::kCornerViewKey << " up\n";
    const std::filesystem::path shot = folder / "corner.png";
    const ChildProcessResult r = RunPlayer(folder, std::string("-frames 10 -virtual-clock 30 -input '") + input.string() + "' -screenshot '" + shot.string() +
                                                       "' -screenshot-at 10 -datafolder '" + VEXEL_PLAYER_SHOWCASE_DIR + "'");
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ("", LoggedMessages(r.output)) << r.output;
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(ReadRGBAPNG((folder / "corner-00010.png").string(), w, h, rgba)) << r.output;
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(expected, rgba, 2)) << "pixels away from the masks unlike the corner's frame";
    std::filesystem::remove_all(folder);
}
#endif
