// The showcase's animation corner: three animation clips in "sharedassets0.assets" and the objects
// that use them, at kCorner, out of the main camera's view (the cameras look along +z);
// Driven.CornerView shows the corner from kViewpoint once kCornerViewKey (F2) goes down. "Clip
// Probe" carries vexel-player's Driven.ClipProbe; its child "Listener" carries
// Driven.AnimationEventLogger. "Sampled Glider", below the root "Sampled Rail", is the object "Glide"
// animates: a unit cube with its children "Mark" (a sprite) and "Flag" (a small cube), the logger
// and Driven.ClipSampler, which binds "Glide" to it through the animation binding cache in presented
// frame kSampleFrame and writes the clip's values at kSampleTime once. The clips load through the
// resource table under kResourceFolder and their lower-case names; the probe asks them what they
// hold and fires "Glide"'s events by hand. The layout, the clips and the events are plain data the
// player tests compute their expectations from.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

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
    inline const Vector3f kListenerPosition(0.0f, 1.0f, 0.0f);
    constexpr const char* kProbeScriptClass = "ClipProbe";
    constexpr const char* kLoggerScriptClass = "AnimationEventLogger";
    constexpr const char* kSamplerScriptClass = "ClipSampler";

    // Driven.CornerView: once the key (F2) goes down it puts the main camera at kViewpoint,
    // looking along +z.
    constexpr int32_t kCornerViewKey = 283;
    inline const Vector3f kViewpoint = kCorner + Vector3f(0.0f, 0.0f, -10.0f);

    // "Sampled Rail" stands at kCorner + kSampledRail; its child "Sampled Glider" starts at the
    // rail's origin, as "Glide" animates its local position along x. The glider is the built-in
    // unit cube drawn with an "Unlit/Color" material of kGliderColor. Its child "Mark" (a sprite
    // renderer, white, a white material of its own over the sprites' default shader) stands at kMarkPosition in front of the
    // cube's face towards the camera, on sprite kSpriteA; its child "Flag", the built-in cube
    // scaled by kFlagScale ("Unlit/Color" in kFlagColor), stands above it at kFlagPosition.
    constexpr const char* kSampledRailName = "Sampled Rail";
    constexpr const char* kSampledGliderName = "Sampled Glider";
    constexpr const char* kMarkName = "Mark";
    constexpr const char* kFlagName = "Flag";
    inline const Vector3f kSampledRail(0.0f, 1.8f, 0.0f);
    inline const Vector3f kMarkPosition(0.0f, 0.0f, -0.6f);
    inline const Vector3f kFlagPosition(0.0f, 0.9f, 0.0f);
    constexpr float kFlagScale = 0.3f;
    inline const ColorRGBA kFlagColor(0.95f, 0.8f, 0.2f, 1.0f);
    // Driven.ClipSampler samples "Glide" once, in presented frame kSampleFrame (whose Time.frameCount
    // is one more: the shell's first step is not presented).
    constexpr int kSampleFrame = 5;
    constexpr float kSampleTime = 1.25f;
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

    // "Glide", on its animated root (a glider): the local position along x through kGlideX at 0, 1
    // and 2 s, each key's slopes the secants to its neighbours (y and z 0); "material._Color.r" of
    // the root's renderer from kColorFrom to kColorTo over the 2 s; the sprite of "Mark" from
    // kSpriteA to kSpriteB at kSpriteSwitchTime; "m_IsActive" of "Flag" and "m_Enabled" of the
    // root's logger off at kSwitchOffTime (stepped keys).
    inline const float kGlideX[3] = {-2.0f, 2.0f, -2.0f};
    constexpr float kGlideDuration = 2.0f;
    constexpr float kColorFrom = 0.2f;
    constexpr float kColorTo = 1.0f;
    constexpr float kSpriteSwitchTime = 1.0f;
    constexpr float kSwitchOffTime = 1.5f;
    constexpr const char* kSpriteA = "Glide Sprite A";
    constexpr const char* kSpriteB = "Glide Sprite B";
    // The glider's material colour: kColorFrom red, as "Glide" starts. The renderer binding writes
    // a colour component into the renderer's own property block, whose other components start at 0,
    // so the cube shows (red, 0, 0) once sampled: green and blue are 0 from the start.
    inline const ColorRGBA kGliderColor(kColorFrom, 0.0f, 0.0f, 1.0f);
    // Each sprite covers its own flat texture of kSpriteTexels square, kSpriteSize units wide.
    constexpr int kSpriteTexels = 4;
    constexpr float kSpriteSize = 0.5f;
    inline const ColorRGBA32 kSpriteAColor(60, 200, 90, 255);
    inline const ColorRGBA32 kSpriteBColor(235, 235, 245, 255);

    // "Glide"'s x at time t in [0, 2]: the Hermite segments of its secant slopes, which on each
    // half are the straight lines between the keys.
    inline float GlideX(float t)
    {
        const float step = kGlideDuration / 2.0f;
        const int i = t < step ? 0 : 1;
        const float u = (t - step * float(i)) / step;
        return kGlideX[i] + (kGlideX[i + 1] - kGlideX[i]) * u;
    }
    inline float GlideRed(float t) { return kColorFrom + (kColorTo - kColorFrom) * t / kGlideDuration; }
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

// Builds the corner: its scripts, its clips, sprites and materials, and its objects. The showcase's content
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
    // Lists the scripts in the preload data and writes the probe's and the logger's at pathID and
    // the next one, the sampler's at samplerPathID.
    void AddScripts(SerializedFileWriter& writer, PreloadData& preload, int64_t pathID, int64_t samplerPathID);
    // Fills and writes the clips and the sprites they reference, their textures and the gliders'
    // materials from kFirstAssetPathID on.
    bool AddAssets(SerializedFileWriter& writer);
    // The corner as one root of the first level; false when a component could not be added.
    bool AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);

private:
    Object* m_ProbeScript = nullptr;
    Object* m_LoggerScript = nullptr;
    Object* m_SamplerScript = nullptr;
    Object* m_Sprites[2] = {};
    Object* m_GliderMaterial = nullptr;
    Object* m_FlagMaterial = nullptr;
    Object* m_MarkMaterial = nullptr;
    InstanceID m_CubeMesh = 0;
    InstanceID m_UnlitColorShader = 0;
    InstanceID m_SpriteShader = 0;
    Object* m_Clips[ShowcaseAnimation::kClipCount] = {};
    std::vector<Object*> m_Owned;
};
