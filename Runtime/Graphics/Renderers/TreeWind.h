// The wind model of trees: a wind record turns the wind blowing at a tree into the fifteen shader
// vectors the tree shaders read ("_ST_WindVector" ... "_ST_WindFrondRipple"), advancing gusts,
// direction and strength changes and ten oscillators in time. The manager advances every record
// whose tree asked for it once a frame, before the scripts' update, toward the sum of the wind
// sources of the global list. No tree renderer and no wind-source component exist in this system:
// they would register records and sources through the interfaces below.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Math/Vector4.h"

class ShaderPropertySheet;
class Transform;

struct TreeWind
{
    enum
    {
        kParameterCount = 333,
        kOptionCount = 32,
        kOscillatorCount = 10,
        kOutputCount = 15
    };

    float strengthResponse = 0.0f;
    float directionResponse = 0.0f;
    float anchorOffset = 0.0f;
    float anchorDistanceScale = 1.0f;
    // The tree's wind parameters: curves of 10 samples (P[10m..10m+9] is oscillator m's
    // frequency curve) and single values, filled from the tree asset.
    float P[kParameterCount] = {};
    uint8_t options[kOptionCount] = {};

    float currentStrength = 0.0f;
    Vector3f currentDirection = Vector3f(0.0f, 0.0f, 0.0f);
    double lastTime = -1.0;
    bool gusting = false;
    float gust = 0.0f;
    double gustTarget = 0.0;
    double gustRiseEnd = 0.0, gustFallEnd = 0.0, gustStart = 0.0, gustStartValue = 0.0, gustHoldEnd = 0.0;
    float targetStrength = 0.0f;
    double strengthChangeStart = 0.0, strengthChangeEnd = 0.0;
    float strengthAtChangeStart = 0.0f;
    Vector3f targetDirection = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f middleDirection = Vector3f(0.0f, 0.0f, 0.0f);
    double directionChangeStart = 0.0, directionChangeEnd = 0.0;
    Vector3f directionAtChangeStart = Vector3f(0.0f, 0.0f, 0.0f);
    float sway[2] = {0.0f, 0.0f};
    float phaseDeltas[kOscillatorCount] = {};
    float phases[kOscillatorCount] = {};
    Vector4f outputs[kOutputCount];

    // One simulation step to time t; with the wind off only the disabled outputs are written.
    void Advance(bool windOn, double t);
    // New targets for direction and strength, reached over the response times.
    void SetWind(const Vector3f& direction, float strength);
    void UpdateGust(double t, double dt);
    Vector3f ComputeAnchor() const;
    // Moves the clock without simulating, so the next Advance sees no large step.
    void SetTime(double t) { lastTime = t; }
    // The curve starting at P[start] sampled at strength w (0..1).
    float SampleCurve(int start, float w) const;
};

// The property names of the outputs, in output order.
extern const char* const kTreeWindPropertyNames[TreeWind::kOutputCount];

// One draw of the gust generator shared by every record, in [0, 1).
float DrawTreeWindGustRandom();

// A zone that blows wind: directional (along its transform's local z axis) or spherical (toward
// the trees whose bounds it reaches), with its main strength. Linked into the global list while
// it blows.
struct WindSource
{
    enum Mode
    {
        kDirectional = 0,
        kSpherical = 1
    };
    int32_t mode = kDirectional;
    float radius = 20.0f;
    float mainStrength = 1.0f;
    // The strength's pulse, which particles feel and the tree wind ignores: its size relative to
    // the main strength and its rate.
    float pulseMagnitude = 0.0f;
    float pulseFrequency = 0.0f;
    const Transform* transform = nullptr;
    ListNode<WindSource> node;

    WindSource() { node.owner = this; }
    ~WindSource() { node.Unlink(); }
    WindSource(const WindSource&) = delete;
    WindSource& operator=(const WindSource&) = delete;

    // The wind this zone blows at the bounds: false when a spherical zone does not reach them.
    // The strength does not fall off with distance.
    bool ComputeWind(const AABB& bounds, Vector3f& direction, float& strength) const;
};

// The global list of wind sources (created on first use); a source joins with AddWindSource and
// leaves when unlinked or destroyed.
ListNode<WindSource>& GetWindSources();
void AddWindSource(WindSource& source);
// Unlinks every source and frees the list head.
void CleanupWindSources();
// Direction times strength, summed over the sources of the mode that blow at the bounds.
Vector3f SumWindSources(const AABB& bounds, int32_t mode);

// A tree's local wind: its bounds (where the spherical zones are felt), its wind record and its
// update request; records come from the pool "SpeedTreeLocalWind".
struct TreeLocalWind
{
    AABB bounds;
    TreeWind wind;
    bool updateRequested = false;
};

class TreeWindManager
{
public:
    struct Entry
    {
        TreeWind* wind;
        bool updateRequested;
    };
    ~TreeWindManager();

    // Advances the records whose update was requested (the flag is cleared) toward the summed
    // wind (local records add the spherical zones that reach their bounds); the others only take
    // the time.
    void AdvanceAll(double time);
    // The summed directional wind, recomputed at most once per pass.
    Vector3f GetGlobalWind();

    // A local-wind record from the pool (null when the pool is missing or exhausted), and its release.
    TreeLocalWind* CreateLocalWind(const AABB& bounds);
    void DestroyLocalWind(TreeLocalWind* record);
    const std::vector<TreeLocalWind*>& GetLocalWinds() const { return m_LocalWinds; }

    std::vector<Entry> m_Entries;

private:
    std::vector<TreeLocalWind*> m_LocalWinds;
    Vector3f m_GlobalWind = Vector3f(0.0f, 0.0f, 0.0f);
    double m_GlobalWindTime = -1.0;
    double m_LastPassTime = 0.0;
};

// Creates the local-wind pool and the manager, registers the property names and keeps the hashes of
// the full and the fast wind property layouts; CleanupTreeWind frees the manager, the pool and the
// wind-source list.
void InitializeTreeWind();
void CleanupTreeWind();
// Null before InitializeTreeWind.
TreeWindManager* GetTreeWindManager();
// The hash of FillWindPropertySheet's layout, full or fast (0 before InitializeTreeWind).
uint32_t GetTreeWindPropertyLayoutHash(bool fast);

// Clears the sheet and sets "_WindEnabled" 0 and the wind vectors to zero: all fifteen, or with
// fast only "_ST_WindVector", "_ST_WindGlobal" and "_ST_WindBranchAdherences".
void FillWindPropertySheet(ShaderPropertySheet& sheet, bool fast);
