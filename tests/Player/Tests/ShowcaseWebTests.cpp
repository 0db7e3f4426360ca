// The showcase's web fetch run by vexel-player: Driven.WebFetcher fetches, through the shell's web
// transfers, the address the player's environment names, from a loopback HTTP server this test
// starts (the only address the run is given), and logs the body and the status line it received.
// The socket guard preloaded into that run reports the fetch's socket: the guard that other runs
// use to show they open none does see the player's own sockets.
#include <gtest/gtest.h>
#include <httplib.h>
#include <filesystem>
#include <string>
#include <vector>
#include "Tools/ContentBuilder/ShowcaseContent.h"
#include "tests/Common/LoopbackHttpServer.h"
#include "tests/Player/SocketGuard/SocketGuard.h"
#include "tests/Player/Tests/PlayerRun.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_SHOWCASE_DIR)
TEST(ShowcaseWeb, AScriptFetchesFromTheLoopbackServerAndLogsTheBodyAndTheStatusLine)
{
    LoopbackHttpServer server;
    server.Routes().Get("/showcase.txt", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("showcase over loopback", "text/plain");
    });
    server.Start();
    ASSERT_TRUE(server.IsRunning());
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_showcase_web");
    const ChildProcessResult run =
        RunPlayer(folder, std::string("-frames 3 -virtual-clock 30 -datafolder '") + VEXEL_PLAYER_SHOWCASE_DIR + "'",
                  std::string(Showcase::kWebFetcherURLVariable) + "='" + server.URL("/showcase.txt") + "' LD_PRELOAD='" + VEXEL_SOCKET_GUARD + "'");
    ASSERT_EQ(0, run.status) << run.output;
    const std::vector<std::string> lines = LinesWithPrefix(run.output, "Driven.WebFetcher ");
    ASSERT_EQ(lines.size(), 2u) << run.output;
    EXPECT_EQ(lines[0], "body: showcase over loopback");
    EXPECT_EQ(lines[1].rfind("header: Status: HTTP/1.1 200", 0), 0u) << lines[1];
    EXPECT_EQ(server.RequestCount(), 1);
    EXPECT_GE(CountOf(run.output, std::string(kSocketGuardLine) + "socket domain 2\n"), 1u) << run.output;
    // The two lines are the run's only logged messages, and nothing else went wrong.
    EXPECT_EQ(CountOf(LoggedMessages(run.output), "(Filename: "), 2u) << run.output;
    std::filesystem::remove_all(folder);
}

// Without the address the script fetches nothing and logs nothing: the showcase's other runs stay
// off the network.
TEST(ShowcaseWeb, WithoutAnAddressNothingIsFetched)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_showcase_no_web");
    const ChildProcessResult run = RunPlayer(folder, std::string("-frames 3 -virtual-clock 30 -datafolder '") + VEXEL_PLAYER_SHOWCASE_DIR + "'",
                                             std::string("unset ") + Showcase::kWebFetcherURLVariable + ";");
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ(LinesWithPrefix(run.output, "Driven.WebFetcher "), std::vector<std::string>());
    EXPECT_EQ(LoggedMessages(run.output), "");
    std::filesystem::remove_all(folder);
}
#endif
