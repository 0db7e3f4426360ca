// The showcase's services corner at kCorner (the cameras look along +z): one object, "Service
// Probe", that draws nothing and carries vexel-player's Driven.ServiceProbe. The probe prints,
// once at its start, as a data line, what the connected-service calls answer: the four analytics settings the content
// builder stores in the showcase's VexelConnectSettings (kSettings) and the analytics manager's
// three answers. Driven.CornerView shows the corner from kViewpoint once kCornerViewKey (F3) goes
// down. Plain data the player tests compute their expectations from.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Vector3.h"

namespace ShowcaseServices
{
    inline const Vector3f kCorner(120.0f, 0.0f, 0.0f);
    constexpr const char* kProbeObjectName = "Service Probe";
    constexpr const char* kProbeScriptClass = "ServiceProbe";

    // The analytics block the showcase stores; the addresses are loopback ones on the discard
    // port and nothing in the player reads them beyond the probe.
    struct AnalyticsSettings
    {
        bool enabled;
        bool initializeOnStartup;
        bool testMode;
        const char* testEventUrl;
        const char* testConfigUrl;
    };
    inline const AnalyticsSettings kSettings = {true, true, true, "http://127.0.0.1:9/showcase-events", "http://127.0.0.1:9/showcase-config"};

    // The probe's one line: "Driven.ServiceProbe: enabled <0|1> testMode <0|1> testEventUrl '<url>'
    // testConfigUrl '<url>' adsId '<id>' adsTracking <0|1> deviceId '<id>'".
    constexpr const char* kProbeLinePrefix = "Driven.ServiceProbe: ";

    // With VEXEL_CLOUD_EVENTS_URL at a numeric loopback address (Tools/VexelPlayer/ServiceAddresses.h)
    // the probe also runs the cloud services natively: it adds kCloudEvents to an event block in
    // the archive folder kCloudArchiveFolder below the persistent data path (session header
    // kCloudSessionHeader), saves it, reads it back and posts its request body to the address on
    // the cloud worker; then it downloads kCloudFileName from the same server into
    // kCloudServiceFolder twice, the second time with the entity tag of the first. Each outcome
    // is one data line beginning with kCloudLinePrefix:
    //   "posted <events> status <code>"
    //   "file <name> tag <entity tag> modified <0|1> status <code>"  (the script callback's four arguments)
    constexpr const char* kCloudServiceFolder = "Vexel/ServiceProbe";
    constexpr const char* kCloudArchiveFolder = "Vexel/ServiceProbe/ArchivedEvents";
    constexpr const char* kCloudSessionHeader = "{\"sessionid\":\"showcase\",\"platform\":\"iOS\"}";
    constexpr const char* kCloudEvents[3] = {"{\"type\":\"custom\",\"name\":\"corner_seen\",\"n\":1}",
                                             "{\"type\":\"custom\",\"name\":\"probe_ran\",\"n\":2}",
                                             "{\"type\":\"custom\",\"name\":\"frames_drawn\",\"n\":3}"};
    constexpr const char* kCloudHeaderMember = "header";
    constexpr const char* kCloudEventsMember = "events";
    constexpr const char* kCloudFileName = "file.txt";
    constexpr const char* kCloudLinePrefix = "Driven.ServiceProbe cloud: ";

    // Driven.CornerView: once the key (F3) goes down it puts the main camera at kViewpoint,
    // looking along +z.
    constexpr int32_t kCornerViewKey = 284;
    inline const Vector3f kViewpoint = kCorner + Vector3f(0.0f, 0.0f, -10.0f);
}
