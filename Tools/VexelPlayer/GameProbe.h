// "Driven.GameProbe" of the script assembly "DrivenScripts.dll": the content builder's "game-probe"
// data puts it on level0's "GameProbe" game object, with the game's script assembly "Game.dll"
// named by the script manager and the text asset kGameProbeTextAsset (the game's small XML dialect,
// kGameProbeDialectText) among the resources. It goes through the game's shared helpers the way the
// game does and logs each answer, every line starting with kGameProbeLogPrefix:
//   - in Start: GameRandom seeded with kGameProbeSeed, three Range(0, 10) and three RangeInt(0, 100)
//     draws and the count; the text asset parsed by XmlNodeParser and its nodes named by path; a
//     JSON text read by JsonText and written again; then a task chain on the game's TaskRunner: a
//     pooled task of two steps with one subtask of one step, each step and each end logged with
//     its frame (counted from Start's frame), and a task that waits until its delay timer
//     (kGameProbeDelaySeconds) stops it;
//   - "done" once all three tasks ended.
#pragma once

struct ManagedImage;

constexpr const char* kGameProbeLogPrefix = "Driven.GameProbe: ";
constexpr const char* kGameProbeTextAsset = "GameProbeTexts";
constexpr int kGameProbeSeed = 96;
constexpr float kGameProbeDelaySeconds = 0.5f;
constexpr const char* kGameProbeJsonText = R"({"world":"Mesa","best":1e5,"ratio":0.25,"laps":[3 4],"ok":true,"note":"tab\t\u00e9"})";
constexpr const char* kGameProbeDialectText =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<!-- The probe's text table: one language, keyed texts. -->\n"
    "<texts language=\"English\" version=2>\n"
    "  <text key=\"title\">Vexel Run</text>\n"
    "  <text key='start'>Press <![CDATA[<Start>]]></text>\n"
    "  <text key=\"empty\" shown />\n"
    "</texts>\n";

// Defines "Driven.GameProbe" and its routine and listener classes in the driven assembly.
void DefineGameProbeClasses(ManagedImage* image);
