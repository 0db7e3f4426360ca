// A steady run frame of the game's data (the "game" fixture: the shipped data and the probes, one
// of which starts the run) against a frame of the cube scene, both drawn by
// vexel-player on Mesa in the same benchmark run. Each side runs the player twice on the virtual
// clock at 60 frames a second, for kWarmFrames and for kWarmFrames + kMeasuredFrames presented
// frames; the difference of the two runs' times and of their collector bytes is the cost of the
// measured frames, start-up and shut-down cancelling out. On the game's data a run is in progress
// over the measured frames: the course probe starts one at frame 2 and the craft flies on
// (checked in the probe's log: state 1 before the measured frames, state 2 not before their end).
// Reports `peer_ratio` (the cube frame's time over the game frame's), both frame times and the
// game's collector bytes per frame (the managed heap's bytes handed out over the measured frames),
// and skips with an error when a side drew nothing in the frame its report names, when a run
// failed or when the game's run was not in progress.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "bench/PeerComparison.h"
#include "tests/Common/ChildProcess.h"
#include "Tools/BuildPaths/BuildPaths.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_GAME_FIXTURE_DIR) && defined(VEXEL_PLAYER_CUBE_DATA_DIR)
namespace
{
    namespace fs = std::filesystem;
    typedef std::chrono::steady_clock Clock;

    constexpr long kWarmFrames = 100;
    constexpr long kMeasuredFrames = 200;  // the probe's craft hits its wall at frame 345
    const char* const kProbePrefix = "Driven.CourseProbe: ";

    struct PlayerRunFigures
    {
        bool ran = false;
        double seconds = 0.0;
        long managedBytes = -1;  // through the run's last counted frame
        long bufferDraws = -1;   // in the frame before the last
        std::string output;
    };

    // The number after the text on the first line that holds it, or -1.
    long NumberAfter(const std::string& output, const std::string& text)
    {
        const size_t at = output.find(text);
        if (at == std::string::npos)
            return -1;
        long value = -1;
        return std::sscanf(output.c_str() + at + text.size(), "%ld", &value) == 1 ? value : -1;
    }

    PlayerRunFigures RunPlayerFrames(const fs::path& folder, const std::string& data, long frames, const std::string& input)
    {
        fs::remove_all(folder / "Sandbox");
        const std::string command = "'" + std::string(VEXEL_PLAYER_EXECUTABLE) + "' -sandbox '" + (folder / "Sandbox").string() + "' -datafolder '" + data +
                                    "' -virtual-clock 60 -frames " + std::to_string(frames) + (input.empty() ? "" : " -input '" + input + "'");
        const Clock::time_point start = Clock::now();
        ChildProcessResult result = RunChildProcess(command);
        PlayerRunFigures figures;
        figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        figures.ran = result.status == 0;
        figures.managedBytes = NumberAfter(result.output, "player: managed heap bytes allocated through frame " + std::to_string(frames - 1) + ": ");
        figures.bufferDraws = NumberAfter(result.output, ", buffer draws ");
        figures.output = std::move(result.output);
        return figures;
    }

    // The course probe's states by frame: true when the run was in progress (state 1) before the
    // first measured frame and did not end (state 2) before the last.
    bool RunInProgress(const std::string& output, long first, long last)
    {
        std::istringstream lines(output);
        long playingSince = -1;
        for (std::string line; std::getline(lines, line);)
        {
            long frame = 0;
            int state = -1;
            if (line.rfind(kProbePrefix, 0) != 0 || std::sscanf(line.c_str() + std::strlen(kProbePrefix), "frame %ld state %d", &frame, &state) != 2)
                continue;
            if (state == 1 && playingSince < 0)
                playingSince = frame;
            if (state != 1 && playingSince >= 0 && frame <= last)
                return false;
        }
        return playingSince >= 0 && playingSince < first;
    }

    void BM_GameRunFrameAgainstCubeFrame(benchmark::State& state)
    {
        const fs::path folder = fs::temp_directory_path() / "vexel_game_frame_bench";
        fs::create_directories(folder);
        const fs::path input = folder / "input.txt";
        // The course probe's key: a run of the probe's course starts on the next frame.
        std::ofstream(input) << "2 key 292 down\n3 key 292 up\n";
        double gameSeconds = 0.0, cubeSeconds = 0.0, gameBytes = 0.0;
        for (auto _ : state)
        {
            const PlayerRunFigures gameWarm = RunPlayerFrames(folder, VEXEL_PLAYER_GAME_FIXTURE_DIR, kWarmFrames, input.string());
            const PlayerRunFigures game = RunPlayerFrames(folder, VEXEL_PLAYER_GAME_FIXTURE_DIR, kWarmFrames + kMeasuredFrames, input.string());
            const PlayerRunFigures cubeWarm = RunPlayerFrames(folder, VEXEL_PLAYER_CUBE_DATA_DIR, kWarmFrames, "");
            const PlayerRunFigures cube = RunPlayerFrames(folder, VEXEL_PLAYER_CUBE_DATA_DIR, kWarmFrames + kMeasuredFrames, "");
            for (const PlayerRunFigures* run : {&gameWarm, &game, &cubeWarm, &cube})
                if (!run->ran || run->managedBytes < 0)
                {
                    state.SkipWithError(("a player run failed or printed no collector figure:\n" + run->output).c_str());
                    return;
                }
            if (game.bufferDraws <= 0 || cube.bufferDraws <= 0)
            {
                state.SkipWithError(("a side drew nothing: buffer draws " + std::to_string(game.bufferDraws) + " (game) and " + std::to_string(cube.bufferDraws) +
                                     " (cube)").c_str());
                return;
            }
            if (!RunInProgress(game.output, kWarmFrames, kWarmFrames + kMeasuredFrames))
            {
                state.SkipWithError("the game's run was not in progress over the measured frames");
                return;
            }
            const double gameFrame = (game.seconds - gameWarm.seconds) / double(kMeasuredFrames);
            const double cubeFrame = (cube.seconds - cubeWarm.seconds) / double(kMeasuredFrames);
            state.SetIterationTime(gameFrame > 0.0 ? gameFrame : 0.0);
            gameSeconds += gameFrame;
            cubeSeconds += cubeFrame;
            gameBytes += double(game.managedBytes - gameWarm.managedBytes) / double(kMeasuredFrames);
        }
        const double iterations = double(state.iterations());
        state.counters["game_frame_ms"] = gameSeconds / iterations * 1e3;
        state.counters["cube_frame_ms"] = cubeSeconds / iterations * 1e3;
        state.counters["collector_bytes_per_frame"] = gameBytes / iterations;
        state.counters["peer_ratio"] = vexelbench::PeerRatio(cubeSeconds, gameSeconds);
        fs::remove_all(folder);
    }
    VEXEL_PEER_BENCHMARK(BM_GameRunFrameAgainstCubeFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}
#endif
