// AVFoundation's playback objects: a URL asset whose "tracks" and "playable" keys load
// asynchronously on the main run loop, a player item that becomes ready to play (or fails) once its
// asset is known, a player whose current time runs with the main run loop's clock (virtual in tests)
// while its rate is not zero and that stops at the item's end with the play-to-end notice, and the
// shared audio session. Movies are the decoder stand-in's test movies (AVAssetReader.h): a file URL
// that holds none fails to load its tracks; another URL loads as a playable stream without a video
// track and of indefinite length. Observations are plain callbacks, called on the main thread.
// Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Platform/AVFoundation/AVAssetReader.h"

enum AVKeyValueStatus
{
    AVKeyValueStatusUnknown = 0,
    AVKeyValueStatusLoading = 1,
    AVKeyValueStatusLoaded = 2,
    AVKeyValueStatusFailed = 3
};

struct AVError
{
    std::string localizedDescription;
    std::string localizedFailureReason;  // empty when there is none
};

class AVURLAsset : public std::enable_shared_from_this<AVURLAsset>
{
public:
    // URLAssetWithURL:options:; null for an empty URL.
    static std::shared_ptr<AVURLAsset> Create(const std::string& url);
    const std::string& GetURL() const { return m_URL; }
    bool IsFileURL() const;
    // loadValuesAsynchronouslyForKeys:completionHandler: the completion runs on a later main
    // run-loop turn, with every key loaded (or failed).
    void LoadValuesAsynchronously(const std::vector<std::string>& keys, std::function<void()> completion);
    // statusOfValueForKey:error:; `error` receives the failure of a failed key.
    AVKeyValueStatus StatusOfValue(const std::string& key, AVError* error) const;
    bool IsPlayable() const { return m_Playable; }
    bool HasVideoTrack() const { return m_VideoWidth > 0; }
    // The first video track's natural size.
    double GetVideoWidth() const { return m_VideoWidth; }
    double GetVideoHeight() const { return m_VideoHeight; }
    // Indefinite (invalid) for a stream.
    CMTime GetDuration() const { return m_Duration; }
    // The track IDs of the asset's audio tracks (test movies have none).
    std::vector<int32_t> GetAudioTrackIDs() const { return {}; }

private:
    AVURLAsset() = default;
    void Examine();
    std::string m_URL;
    bool m_Loaded = false;
    bool m_TracksFailed = false;
    AVError m_TracksError;
    bool m_Playable = false;
    double m_VideoWidth = 0, m_VideoHeight = 0;
    CMTime m_Duration;
};

enum AVPlayerItemStatus
{
    AVPlayerItemStatusUnknown = 0,
    AVPlayerItemStatusReadyToPlay = 1,
    AVPlayerItemStatusFailed = 2
};

class AVPlayerItem
{
public:
    // playerItemWithAsset:; its status settles on a later main run-loop turn.
    static std::shared_ptr<AVPlayerItem> Create(const std::shared_ptr<AVURLAsset>& asset);
    const std::shared_ptr<AVURLAsset>& GetAsset() const { return m_Asset; }
    AVPlayerItemStatus GetStatus() const { return m_Status; }
    const AVError& GetError() const { return m_Error; }
    CMTime GetDuration() const { return m_Status == AVPlayerItemStatusReadyToPlay ? m_Asset->GetDuration() : CMTime(); }
    // Observation of "status" (null: none); with `initial` the observer also runs at once.
    void ObserveStatus(std::function<void()> observer, bool initial);
    // AVPlayerItemDidPlayToEndTimeNotification (null: none).
    void ObserveDidPlayToEnd(std::function<void()> observer) { m_DidPlayToEnd = std::move(observer); }
    // The audio mix: a volume per audio track ID, from time zero.
    struct AudioMixInput
    {
        int32_t trackID;
        float volume;
    };
    void SetAudioMix(std::vector<AudioMixInput> inputs) { m_AudioMix = std::move(inputs); }
    const std::vector<AudioMixInput>& GetAudioMix() const { return m_AudioMix; }

private:
    friend class AVPlayer;
    AVPlayerItem() = default;
    std::shared_ptr<AVURLAsset> m_Asset;
    AVPlayerItemStatus m_Status = AVPlayerItemStatusUnknown;
    AVError m_Error;
    std::function<void()> m_StatusObserver;
    std::function<void()> m_DidPlayToEnd;
    std::vector<AudioMixInput> m_AudioMix;
};

class AVPlayer
{
public:
    explicit AVPlayer(std::shared_ptr<AVPlayerItem> item);
    ~AVPlayer();
    AVPlayer(const AVPlayer&) = delete;
    AVPlayer& operator=(const AVPlayer&) = delete;

    const std::shared_ptr<AVPlayerItem>& GetCurrentItem() const { return m_Item; }
    void ReplaceCurrentItem(std::shared_ptr<AVPlayerItem> item);
    // Observation of "currentItem" (null: none); with `initial` the observer also runs at once.
    void ObserveCurrentItem(std::function<void()> observer, bool initial);
    void SetAllowsExternalPlayback(bool allows) { m_AllowsExternalPlayback = allows; }
    bool GetAllowsExternalPlayback() const { return m_AllowsExternalPlayback; }

    float GetRate() const { return m_Rate; }
    void SetRate(float rate);
    void Play() { SetRate(1.0f); }
    void Pause() { SetRate(0.0f); }
    // In a timescale of 600, within the item's duration.
    CMTime GetCurrentTime() const;
    void SeekToTime(const CMTime& time);

private:
    double Seconds() const;
    void ScheduleEnd();
    std::shared_ptr<AVPlayerItem> m_Item;
    std::function<void()> m_CurrentItemObserver;
    bool m_AllowsExternalPlayback = true;
    float m_Rate = 0.0f;
    double m_BaseSeconds = 0.0;  // the time when the rate last changed (or the seek target)
    double m_BaseClock = 0.0;    // the run loop's clock then
    uint64_t m_Generation = 0;   // invalidates the scheduled end after a change
    std::shared_ptr<bool> m_Alive;
};

// The shared audio session; its route changes post AVAudioSessionRouteChangeNotification through
// the default notification centre.
extern const char* const AVAudioSessionRouteChangeNotification;
class AVAudioSession
{
public:
    static AVAudioSession& SharedInstance();
    bool SetActive(bool active);
    bool IsActive() const { return m_Active; }
    // A headphone plugged in or pulled out (tests).
    void ChangeRouteForTests();

private:
    bool m_Active = false;
};
