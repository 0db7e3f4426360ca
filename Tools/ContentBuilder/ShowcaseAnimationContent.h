// The showcase's animation corner: three animation clips in "sharedassets0.assets" and the objects
// that read them, at kCorner, out of the main camera's view (the cameras look along +z). "Clip
// Probe" carries vexel-player's Driven.ClipProbe; its child "Listener" carries
// Driven.AnimationEventLogger, and below that "Badge" is the child "Glide" switches off. The clips
// load through the resource table under kResourceFolder and their lower-case names. Nothing plays a
// clip yet: the probe asks the clips what they hold and fires "Glide"'s events by hand. The layout,
// the clips and the events are plain data the player tests compute their expectations from.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/Vector3.h"

class GameObject;
class Object;
class PreloadData;
class SerializedFileWriter;
class ContentIdentifiers;

namespace ShowcaseAnimation
{
    inline const Vector3f kCorner(80.0f, 0.0f, 0.0f);
    constexpr const char* kProbeName = "Clip Probe";
    constexpr const char* kListenerName = "Listener";
    constexpr const char* kBadgeName = "Badge";
    inline const Vector3f kListenerPosition(0.0f, 1.0f, 0.0f);
    inline const Vector3f kBadgePosition(0.0f, 0.5f, 0.0f);
    constexpr const char* kProbeScriptClass = "ClipProbe";
    constexpr const char* kLoggerScriptClass = "AnimationEventLogger";
    // Resources.Load path of a clip: this folder, a slash and its name in lower case.
    constexpr const char* kResourceFolder = "animation";
    // Where the corner's assets start in "sharedassets0.assets": the clips, then the two sprites.
    constexpr int64_t kFirstAssetPathID = 600;

    // One clip as Driven.ClipProbe reports it.
    struct ClipDescription
    {
        const char* name;
        bool legacy;
        bool compressed;
        float sampleRate;
        // 0 none, 1 clamp and stop, 2 loop, 4 ping-pong, 8 clamp and hold.
        int32_t wrapMode;
        // What GetRange answers for the stored curves and events.
        float rangeStart;
        float rangeStop;
        bool muscleClip;
    };
    // "Glide" spans its 2 s of curves; "Turn" its quarter turn; "Blink" holds no curve set, so its
    // range is that of a loaded clip without data.
    inline const ClipDescription kGlide = {"Glide", true, false, 60.0f, 2, 0.0f, 2.0f, false};
    inline const ClipDescription kTurn = {"Turn", true, true, 30.0f, 8, 0.0f, 1.0f, false};
    inline const ClipDescription kBlink = {"Blink", false, false, 30.0f, 0, 0.0f, 1.0f, true};
    enum ClipIndex { kGlideClip, kTurnClip, kBlinkClip, kClipCount };
    inline const ClipDescription* const kClips[kClipCount] = {&kGlide, &kTurn, &kBlink};

    // "Glide": the position along x through kGlideX at 0, 1 and 2 s, each key's slopes the secants
    // to its neighbours; "material._Color.r" of the listener's renderer from kColorFrom to kColorTo
    // over the 2 s; its sprite from kSpriteA to kSpriteB at kSpriteSwitchTime; "m_IsActive" of the
    // badge and "m_Enabled" of the logger off at kSwitchOffTime (stepped keys).
    inline const float kGlideX[3] = {-2.0f, 2.0f, -2.0f};
    constexpr float kGlideDuration = 2.0f;
    constexpr float kColorFrom = 0.2f;
    constexpr float kColorTo = 1.0f;
    constexpr float kSpriteSwitchTime = 1.0f;
    constexpr float kSwitchOffTime = 1.5f;
    constexpr const char* kSpriteA = "Glide Sprite A";
    constexpr const char* kSpriteB = "Glide Sprite B";
    // "Turn": a quarter turn about z over kTurnDuration, stored compressed.
    constexpr float kTurnDuration = 1.0f;
    // "Blink": a muscle clip with one streamed, one dense and one constant curve over kBlinkDuration.
    constexpr float kBlinkDuration = 1.0f;
    constexpr int kBlinkDenseFrames = 31;

    // One event of "Glide": the logger's method it calls and its parameters (objectName is the
    // sprite it references, or null for none).
    struct EventDescription
    {
        float time;
        const char* functionName;
        const char* stringParameter;
        float floatParameter;
        int32_t intParameter;
        const char* objectName;
    };
    // The logger's methods: LogFloat(float), LogInt(int), LogString(string), LogObject(Object) and
    // LogEvent(AnimationEvent). Each call prints one data line "Driven.AnimationEventLogger: <method>
    // <argument>", the argument a float as %.4f, an int, the string, the object's name ("null" for
    // none), and for an event "time <t> function <f> string <s> float <f> int <i> object <o> source <n>".
    enum LoggerMethod { kLogFloat, kLogInt, kLogString, kLogObject, kLogEvent };
    struct GlideEvent
    {
        LoggerMethod method;
        EventDescription event;
    };
    inline const GlideEvent kGlideEvents[] = {
        {kLogFloat, {0.5f, "LogFloat", "", 0.25f, 0, nullptr}},
        {kLogInt, {0.5f, "LogInt", "", 0.0f, 7, nullptr}},
        {kLogString, {0.5f, "LogString", "halfway", 0.0f, 0, nullptr}},
        {kLogEvent, {0.5f, "LogEvent", "halfway", 0.25f, 7, kSpriteA}},
        {kLogObject, {1.5f, "LogObject", "", 0.0f, 0, kSpriteB}},
    };
    constexpr size_t kGlideEventCount = sizeof(kGlideEvents) / sizeof(kGlideEvents[0]);

    // Driven.ClipProbe at its start prints, for every clip in kClips order, "Driven.ClipProbe: <name>:
    // range <start> <stop> length <l> frame rate <r> wrap <w> legacy <0|1> events <n> muscle clip
    // <0|1>" (times and rates as %.4f); then for every window "Driven.ClipProbe: fire <from> <to>"
    // before it fires "Glide"'s events of that stretch into the listener: forward, then across the wrap.
    struct FireWindow
    {
        float from;
        float to;
    };
    inline const FireWindow kWindows[] = {{0.2f, 0.7f}, {1.9f, 0.6f}};
}

// Builds the corner: its two scripts, its clips and sprites, and its objects. The showcase's content
// calls it.
class ShowcaseAnimationContent
{
public:
    ~ShowcaseAnimationContent();
    // Makes the scripts (vexel-player's "DrivenScripts.dll") and the clips, whose location in
    // "sharedassets0.assets" the identifiers learn now, so that the resource table can list them.
    bool MakeAssets(ContentIdentifiers& identifiers, const char* sharedAssets);
    // The clips' resource paths.
    void FillResources(Object& manager) const;
    // Lists the scripts in the preload data and writes them at pathID and the next one.
    void AddScripts(SerializedFileWriter& writer, PreloadData& preload, int64_t pathID);
    // Fills and writes the clips and the sprites they reference from kFirstAssetPathID on.
    bool AddAssets(SerializedFileWriter& writer);
    // The corner as one root of the first level; false when a component could not be added.
    bool AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);

private:
    Object* m_ProbeScript = nullptr;
    Object* m_LoggerScript = nullptr;
    Object* m_Clips[ShowcaseAnimation::kClipCount] = {};
    std::vector<Object*> m_Owned;
};
