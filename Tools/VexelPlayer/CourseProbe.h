// "Driven.CourseProbe" of the script assembly "DrivenScripts.dll", on the "game" data's level0 object
// kCourseProbeObjectName (Tools/ContentBuilder/GameCourseContent.h writes its fields: the run key,
// the world's name and the frame of the top view). Silent until the run key goes down, it then loads
// the world through the world files and has the session play it (GameSession::PlayWorld with a list
// entry holding the loaded document: the session's loading box, run record, world controller made
// from the session's prefab and set up with the world, which makes the craft and resets it; the
// spawn pose is the session's craft start point's). Once the session's run is up the craft
// flies itself down its lane. After each frame's updates it logs every block that got a pattern since the last frame and every piece
// a block slot spawned, with where it stands:
//   Driven.CourseProbe: run up, definitions <n> patterns <n>
//   Driven.CourseProbe: block <x> <z> pattern <p> region <r>
//   Driven.CourseProbe: piece <definition> block <x> <z> at <x> <y> <z>
// On the run's view frame it puts a camera straight above the block under the craft, orthographic
// over exactly that block (screen right +x, screen up +z), clearing to black, and logs
//   Driven.CourseProbe: view block <x> <z> frame <n>
// A run that cannot start logs "Driven.CourseProbe: no run: <reason>" once.
// With craftRun set (the craft run's probe object kCraftProbeObjectName, started by its own key)
// it logs the craft instead of the course (the session's run starts the multiplier at the craft's
// tier and the run's clock then), first every particle system the world's preparation primed:
//   Driven.CourseProbe: primed <definition> <system> time <t> pending <t> playing <0|1>   (once the world is prepared)
//   Driven.CourseProbe: frame <n> score <score> coins <coins>     (on each change)
//   Driven.CourseProbe: frame <n> view <x> <y> <z> rotation <rx> <ry> <rz> <rw> field of view <deg> (frame <n>)
//       (the frame after each coin: the main camera's world pose that frame is drawn from; not with stepWorld)
//   Driven.CourseProbe: frame <n> widest swerve <units>           (once, at the end: farthest off the lane)
//   Driven.CourseProbe: frame <n> destroyed: <cause>              (once)
//   Driven.CourseProbe: frame <n> screenshot <path>               (once the craft holds it; saved there)
//   Driven.CourseProbe: frame <n> state <state> top <screen>      (each change of the session's state, with the top screen's object; not with stepWorld)
// With stepWorld set as well (the step world's probe object kStepProbeObjectName, its own key) it
// binds the step runner to the run's world (its rows spawned kStepWorldSpawnAhead ahead) and turns
// the step run log on (StepRoutine.h), so every
// step the world's pieces run logs its line among the probe's; it logs the craft's forward speed
// on the frame before and the frame of each coin taken, and the main camera while it shakes:
//   Driven.CourseProbe: frame <n> coin speed <before> <after>
//   Driven.CourseProbe: frame <n> camera <x> <y> <z> <rx> <ry> <rz> <rw> shaking <0|1>   (each frame of a shake and the one after;
//       the local pose, under the craft's camera anchor)
// With watchKey set (the course's probe object only), that key's press makes it watch instead: every
// run the session plays from then on, however it was started (the menus, a pilot's script), is
// logged once it is up, the steps' run log on as well (F1 to F4 start built-in world 1 to 4 themselves;
// x is along the course, the world controller's origin shifts added back); a frame's lines come after the frame's craft line:
//   Driven.CourseProbe: watching <world name>                        (the run is up; "run up" follows)
//   Driven.CourseProbe: frame <n> craft <x> <y> <z>                  (every frame until the craft is destroyed)
//   Driven.CourseProbe: frame <n> pickup <Coin|Boost|Jump|Shield|Warp> (each pickup the craft takes)
//   Driven.CourseProbe: frame <n> goal passed                        (a goal trigger the craft passed through)
//   Driven.CourseProbe: frame <n> sky <r> <g> <b> fog <density x 1000>  (each 60th frame: the fog colour the sky sets)
//   Driven.CourseProbe: block ... / piece ...                        (as the course's run logs them)
//   Driven.CourseProbe: frame <n> destroyed: <cause>                 (once a run)
//   Driven.CourseProbe: results <line>                               (each statistics line of the results after it)
#pragma once
#include <cstdint>

struct ManagedImage;

// The daily seed the probe's runs play with when the session has none of its own.
constexpr int32_t kCourseProbeDailySeed = 1;
constexpr const char* kCourseProbeLogPrefix = "Driven.CourseProbe: ";
constexpr const char* kCourseProbeObjectName = "CourseProbe";
constexpr const char* kCraftProbeObjectName = "CraftProbe";
constexpr const char* kStepProbeObjectName = "StepProbe";

namespace CourseRun
{
    // The key that starts the run (F10) and the craft's cruise speed in units a second (the test
    // world's max_speed, the world files' default).
    constexpr int32_t kRunKey = 291;
    constexpr float kSpeed = 600.0f;
    // The frame, counted from the frame the session's run is up, on which the top view is set up: the craft is then
    // well inside the fourth block, the first with a pattern, and stays in it for 30 more frames.
    constexpr int32_t kViewFrame = 345;
    // The top view's camera height above the ground and its depth among the cameras.
    constexpr float kViewHeight = 500.0f;
    constexpr float kViewDepth = 50.0f;
    // The key that makes the course's probe watch the runs the menus start (F9).
    constexpr int32_t kWatchKey = 290;
    // While it watches, F1 to F4 have the session play built-in world 1 to 4 (loaded as the probe's
    // own run loads its world); the run is then watched as any other.
    constexpr int32_t kWatchWorldFirstKey = 282;
    constexpr int32_t kWatchWorldKeyCount = 4;
    // The key that starts the craft's run of its test world (F11).
    constexpr int32_t kCraftRunKey = 292;
    // The step world's run spawns rows this far ahead of the craft, not the session's own distance.
    constexpr float kStepWorldSpawnAhead = 300.0f;
    // The key that starts the craft's run of the step world (F12).
    constexpr int32_t kStepRunKey = 293;
}

void DefineCourseProbeClass(ManagedImage* image);
