#include "Runtime/Graphics/Renderers/TreeWind.h"
#include <algorithm>
#include <cmath>
#include <new>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Pools/PoolAllocator.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"

const char* const kTreeWindPropertyNames[TreeWind::kOutputCount] = {
    "_ST_WindVector", "_ST_WindGlobal", "_ST_WindBranch", "_ST_WindBranchTwitch", "_ST_WindBranchWhip",
    "_ST_WindBranchAnchor", "_ST_WindBranchAdherences", "_ST_WindTurbulences", "_ST_WindLeaf1Ripple",
    "_ST_WindLeaf1Tumble", "_ST_WindLeaf1Twitch", "_ST_WindLeaf2Ripple", "_ST_WindLeaf2Tumble",
    "_ST_WindLeaf2Twitch", "_ST_WindFrondRipple"};

namespace
{
    TreeWindManager* s_Manager = nullptr;
    PoolAllocator* s_LocalWindPool = nullptr;
    ListNode<WindSource>* s_WindSources = nullptr;
    uint32_t s_LayoutHashes[2] = {0, 0};  // full, fast

    // The xorshift128 state shared by every record's gusts, seeded at first use.
    struct GustRandom
    {
        uint32_t x = 0, y = 1, z = 0x6C078966u, w = 0x714ACB3Fu;
    };
    GustRandom s_GustRandom;

    Vector3f NormalizeOrZero(const Vector3f& v)
    {
        const float length = Magnitude(v);
        return length > 0.0f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
    }

    double Clamp01(double v) { return v < 0.0 ? 0.0 : v > 1.0 ? 1.0 : v; }

}

float DrawTreeWindGustRandom()
{
    GustRandom& s = s_GustRandom;
    const uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return float(s.w & 0x7FFFFFu) * 1.1920930e-7f;
}

float TreeWind::SampleCurve(int start, float w) const
{
    const float scaled = 9.0f * w;
    const int c = int(scaled);
    int low = c, high = c + 1;
    float fraction = scaled - float(c);
    if (c > 8)
        low = high = 9, fraction = 0.0f;
    else if (c < 0)
        low = high = 0, fraction = 0.0f;
    return (1.0f - fraction) * P[start + low] + fraction * P[start + high];
}

Vector3f TreeWind::ComputeAnchor() const
{
    const Vector3f d(currentDirection.x, currentDirection.y + anchorOffset, currentDirection.z);
    const float n = Magnitude(d);
    const Vector3f base(P[329], P[330], P[331]);
    return n != 0.0f ? base + d / n * (P[332] * anchorDistanceScale) : base;
}

void TreeWind::SetWind(const Vector3f& direction, float strength)
{
    if (!(direction == targetDirection))
    {
        targetDirection = direction;
        directionAtChangeStart = currentDirection;
        directionChangeStart = lastTime;
        middleDirection = NormalizeOrZero((currentDirection + direction) * 0.5f);
        const float l = 1.0f - (Dot(currentDirection, direction) + 1.0f) * 0.5f;
        directionChangeEnd = lastTime + directionResponse * l + directionResponse * 0.5f * (1.0f - l);
    }
    if (strength != targetStrength)
    {
        strengthChangeStart = lastTime;
        const float f = std::fabs(strength - currentStrength);
        strengthChangeEnd = lastTime + strengthResponse * f + strengthResponse * 0.5f * (1.0f - f);
        strengthAtChangeStart = currentStrength;
        targetStrength = strength;
    }
}

void TreeWind::UpdateGust(double t, double dt)
{
    if (t > gustFallEnd || (t > gustRiseEnd && t < gustHoldEnd))
    {
        const float r = DrawTreeWindGustRandom();
        if ((1.0 - r) * dt < double(P[322]) * dt * double(0.01f))
        {
            gustStart = t;
            gustStartValue = gust;
            const float s = DrawTreeWindGustRandom();
            gustTarget = double(P[323]) * s + double(P[324]) * (1.0 - s);
            // Never beyond what lifts the effective strength to 1.
            gustTarget = std::min(gustTarget, 1.0 - double(currentStrength));
            const double difference = std::fabs(gustTarget - currentStrength);
            const double T = strengthResponse * difference + strengthResponse * 0.5 * (1.0 - difference);
            const double k = gustTarget > gust ? P[327] : P[328];
            const float a = DrawTreeWindGustRandom();
            gustRiseEnd = t + k * (T * a + 2.0 * T * (1.0 - a));
            const float b = DrawTreeWindGustRandom();
            gustHoldEnd = gustRiseEnd + P[325] * b + P[326] * (1.0 - b);
            const float c = DrawTreeWindGustRandom();
            gustFallEnd = gustHoldEnd + P[328] * (2.0 * T * c + 3.0 * T * (1.0 - c));
        }
    }
    if (t < gustRiseEnd)
    {
        const double g = (t - gustStart) / (gustRiseEnd - gustStart);
        const double s = 1.0 / (1.0 + std::exp(-(6.0 * g - 6.0 * (1.0 - g))));
        gust = float(gustStartValue * (1.0 - s) + gustTarget * s);
    }
    else if (t > gustHoldEnd && gustFallEnd > 0.0 && gustHoldEnd < gustFallEnd)
    {
        const double g = (t - gustHoldEnd) / (gustFallEnd - gustHoldEnd);
        const double s = 0.5 * g + 0.5 / (1.0 + std::exp(-(6.0 * g - 6.0 * (1.0 - g))));
        gust = float(gustTarget * (1.0 - s));
    }
    gust = std::clamp(gust, 0.0f, 1.0f);
}

void TreeWind::Advance(bool windOn, double t)
{
    const double dt = lastTime == -1.0 ? 0.0 : t - lastTime;
    lastTime = t;
    if (!windOn)
    {
        for (Vector4f& v : outputs)
            v = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        outputs[0].x = 1.0f;
        outputs[1].z = outputs[1].w = 1.0f;
        outputs[8].z = outputs[11].z = 1.0f;
        outputs[14].w = 1.0f;
        return;
    }
    if (gusting)
        UpdateGust(t, dt);

    // Direction, through the middle direction.
    double h = directionChangeEnd == directionChangeStart ? 1.0 : Clamp01((t - directionChangeStart) / (directionChangeEnd - directionChangeStart));
    h = 0.5 * h + 0.5 * h * h * (3.0 - 2.0 * h);
    const Vector3f direction = h < 0.5 ? Lerp(directionAtChangeStart, middleDirection, float(2.0 * h))
                                       : Lerp(middleDirection, targetDirection, float(2.0 * (h - 0.5)));
    currentDirection = NormalizeOrZero(direction);

    // Strength.
    const double v = strengthChangeEnd == strengthChangeStart ? 0.0 : Clamp01((t - strengthChangeStart) / (strengthChangeEnd - strengthChangeStart));
    const float s = float(v * v * (3.0 - 2.0 * v));
    currentStrength = targetStrength * s + strengthAtChangeStart * (1.0f - s);
    const float w = std::clamp(gust + currentStrength, 0.0f, 1.0f);

    sway[0] += float(dt) * P[316] * currentDirection.x * w;
    sway[1] += float(dt) * P[316] * currentDirection.y * w;
    for (int m = 0; m < kOscillatorCount; ++m)
    {
        phaseDeltas[m] = float(dt) * SampleCurve(10 * m, w);
        phases[m] += phaseDeltas[m];
    }

    auto curve = [&](int k) { return SampleCurve(k, w); };
    auto ratio = [&](int numerator, int curveStart) {
        const float denominator = curve(curveStart);
        return denominator < 1.1920929e-7f ? 0.0f : 10.0f * P[numerator] / denominator;
    };
    outputs[0] = Vector4f(currentDirection.x, currentDirection.y, currentDirection.z, w);
    outputs[1] = Vector4f(phases[0], curve(102), P[100] != 0.0f ? 1.0f / P[100] : 1.0f, P[101]);
    outputs[2] = Vector4f(phases[1], curve(122), phases[2], curve(155));
    outputs[3] = Vector4f(P[153], P[154], P[186], P[187]);
    outputs[4].x = curve(142);
    outputs[4].y = curve(175);
    const Vector3f anchor = ComputeAnchor();
    const float anchorLength = Magnitude(anchor);
    outputs[5] = anchorLength != 0.0f ? Vector4f(anchor.x / anchorLength, anchor.y / anchorLength, anchor.z / anchorLength, anchorLength)
                                      : Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    outputs[6].x = curve(112);
    outputs[6].y = curve(132) * (options[3] != 0 ? P[332] : 1.0f);
    outputs[6].z = curve(165) * (options[9] != 0 ? P[332] : 1.0f);
    outputs[7].x = P[152];
    outputs[7].y = P[185];
    outputs[8].x = phases[3];
    outputs[8].y = curve(188);
    outputs[8].z = P[243];
    outputs[9] = Vector4f(phases[4], curve(198), curve(208), curve(218));
    outputs[10].x = curve(228);
    outputs[10].y = ratio(238, 50);
    outputs[10].z = phases[5];
    outputs[11].x = phases[6];
    outputs[11].y = curve(244);
    outputs[11].z = P[299];
    outputs[12] = Vector4f(phases[7], curve(254), curve(264), curve(274));
    outputs[13].x = curve(284);
    outputs[13].y = ratio(294, 80);
    outputs[13].z = phases[8];
    outputs[14] = Vector4f(phases[9], curve(300), P[310], P[311]);
}

// The manager -----------------------------------------------------------------------------------

// Wind sources ----------------------------------------------------------------------------------

bool WindSource::ComputeWind(const AABB& bounds, Vector3f& direction, float& strength) const
{
    if (transform == nullptr)
        return false;
    const Vector3f p = transform->GetPosition();
    if (mode == kSpherical)
    {
        const float d2 = SqrDistanceToAABB(p, bounds);
        if (!(1.0f - d2 / (radius * radius) > 0.0f))
            return false;
        const Vector3f q(bounds.m_Center.x, bounds.m_Center.y + bounds.m_Extent.y, bounds.m_Center.z);
        direction = NormalizeOrZero(q - p);
    }
    else
        direction = NormalizeOrZero(transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)));
    strength = mainStrength;
    return true;
}

ListNode<WindSource>& GetWindSources()
{
    if (s_WindSources == nullptr)
    {
        s_WindSources = VEXEL_NEW(ListNode<WindSource>, kMemPhysics);
        s_WindSources->previous = s_WindSources->next = s_WindSources;
    }
    return *s_WindSources;
}

void AddWindSource(WindSource& source) { source.node.InsertBefore(GetWindSources()); }

void CleanupWindSources()
{
    if (s_WindSources == nullptr)
        return;
    while (s_WindSources->next != s_WindSources)
        s_WindSources->next->Unlink();
    VEXEL_DELETE(s_WindSources, kMemPhysics);
    s_WindSources = nullptr;
}

Vector3f SumWindSources(const AABB& bounds, int32_t mode)
{
    Vector3f sum(0.0f, 0.0f, 0.0f);
    if (s_WindSources == nullptr)
        return sum;
    for (ListNode<WindSource>* n = s_WindSources->next; n != s_WindSources; n = n->next)
    {
        const WindSource& source = *n->owner;
        Vector3f direction;
        float strength;
        if (source.mode == mode && source.ComputeWind(bounds, direction, strength))
            sum += direction * strength;
    }
    return sum;
}

// The manager -----------------------------------------------------------------------------------

namespace
{
// SetWind toward the wind, or toward the record's own direction at strength 0 when it is calm.
void Request(TreeWind& wind, const Vector3f& blowing)
{
    const float strength = Magnitude(blowing);
    if (strength <= 1e-6f)
        wind.SetWind(wind.targetDirection, 0.0f);
    else
        wind.SetWind(blowing / strength, strength);
}
}

TreeWindManager::~TreeWindManager()
{
    for (TreeLocalWind* record : m_LocalWinds)
    {
        record->~TreeLocalWind();
        if (s_LocalWindPool != nullptr)
            s_LocalWindPool->Deallocate(record);
    }
}

Vector3f TreeWindManager::GetGlobalWind()
{
    if (m_GlobalWindTime != m_LastPassTime)
    {
        m_GlobalWind = SumWindSources(AABB::zero, WindSource::kDirectional);
        m_GlobalWindTime = m_LastPassTime;
    }
    return m_GlobalWind;
}

void TreeWindManager::AdvanceAll(double time)
{
    const Vector3f global = GetGlobalWind();
    for (Entry& entry : m_Entries)
    {
        TreeWind& wind = *entry.wind;
        if (!entry.updateRequested)
        {
            wind.SetTime(time);
            continue;
        }
        Request(wind, global);
        wind.Advance(true, time);
        entry.updateRequested = false;
    }
    for (TreeLocalWind* record : m_LocalWinds)
    {
        if (!record->updateRequested)
        {
            record->wind.SetTime(time);
            continue;
        }
        Request(record->wind, global + SumWindSources(record->bounds, WindSource::kSpherical));
        record->wind.Advance(true, time);
        record->updateRequested = false;
    }
    m_LastPassTime = time;
}

TreeLocalWind* TreeWindManager::CreateLocalWind(const AABB& bounds)
{
    if (s_LocalWindPool == nullptr)
        return nullptr;
    void* block = s_LocalWindPool->Allocate(int(sizeof(TreeLocalWind)));
    if (block == nullptr)
        return nullptr;
    TreeLocalWind* record = new (block) TreeLocalWind();
    record->bounds = bounds;
    m_LocalWinds.push_back(record);
    return record;
}

void TreeWindManager::DestroyLocalWind(TreeLocalWind* record)
{
    const auto it = std::find(m_LocalWinds.begin(), m_LocalWinds.end(), record);
    if (it == m_LocalWinds.end())
        return;
    m_LocalWinds.erase(it);
    record->~TreeLocalWind();
    s_LocalWindPool->Deallocate(record);
}

void InitializeTreeWind()
{
    if (s_Manager != nullptr)
        return;
    s_LocalWindPool = VEXEL_NEW(PoolAllocator, kMemTerrain, "SpeedTreeLocalWind", int(sizeof(TreeLocalWind)),
                                int(sizeof(TreeLocalWind)), kMemTerrain, 16);
    s_Manager = VEXEL_NEW(TreeWindManager, kMemTerrain);
    for (const char* name : kTreeWindPropertyNames)
        PropertyNameToID(name);
    PropertyNameToID("_ST_WindAnimation");
    PropertyNameToID("_WindEnabled");
    for (bool fast : {false, true})
    {
        ShaderPropertySheet sheet(kMemTempAlloc);
        FillWindPropertySheet(sheet, fast);
        sheet.UpdateHash();
        s_LayoutHashes[fast ? 1 : 0] = sheet.GetHash();
    }
}

void CleanupTreeWind()
{
    VEXEL_DELETE(s_Manager, kMemTerrain);
    s_Manager = nullptr;
    VEXEL_DELETE(s_LocalWindPool, kMemTerrain);
    s_LocalWindPool = nullptr;
    s_LayoutHashes[0] = s_LayoutHashes[1] = 0;
    CleanupWindSources();
}

TreeWindManager* GetTreeWindManager() { return s_Manager; }

uint32_t GetTreeWindPropertyLayoutHash(bool fast) { return s_LayoutHashes[fast ? 1 : 0]; }

void FillWindPropertySheet(ShaderPropertySheet& sheet, bool fast)
{
    sheet.Clear();
    sheet.ReserveProperties(fast ? 4 : 16);
    sheet.SetFloat(PropertyNameToID("_WindEnabled"), 0.0f);
    const Vector4f zero(0.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < TreeWind::kOutputCount; ++i)
        if (!fast || i == 0 || i == 1 || i == 6)
            sheet.SetVector(PropertyNameToID(kTreeWindPropertyNames[i]), zero);
}
