#include "Platform/AVFoundation/AVPlayer.h"
#include <cmath>
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"

const char* const AVAudioSessionRouteChangeNotification = "AVAudioSessionRouteChangeNotification";

namespace
{
    const int32_t kPlayerTimescale = 600;
    bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
}

// ---- Asset -----------------------------------------------------------------------------------

std::shared_ptr<AVURLAsset> AVURLAsset::Create(const std::string& url)
{
    if (url.empty())
        return nullptr;
    std::shared_ptr<AVURLAsset> asset(new AVURLAsset());
    asset->m_URL = url;
    return asset;
}

bool AVURLAsset::IsFileURL() const { return StartsWith(m_URL, "file://"); }

void AVURLAsset::Examine()
{
    if (m_Loaded)
        return;
    m_Loaded = true;
    if (!IsFileURL())
    {
        // A stream: playable, of indefinite length, and without a track the reader could decode.
        m_Playable = true;
        return;
    }
    std::string error;
    AVAssetReader* reader = AVAssetReader::Create(m_URL, &error);
    if (reader == nullptr)
    {
        m_TracksFailed = true;
        m_TracksError = AVError{"The operation could not be completed", error};
        return;
    }
    m_Playable = true;
    m_VideoWidth = reader->GetWidth();
    m_VideoHeight = reader->GetHeight();
    m_Duration = reader->GetDuration();
    delete reader;
}

void AVURLAsset::LoadValuesAsynchronously(const std::vector<std::string>&, std::function<void()> completion)
{
    RunLoop::Main().DispatchAsync([self = shared_from_this(), completion = std::move(completion)] {
        self->Examine();
        if (completion)
            completion();
    });
}

AVKeyValueStatus AVURLAsset::StatusOfValue(const std::string& key, AVError* error) const
{
    if (!m_Loaded)
        return AVKeyValueStatusUnknown;
    if (key == "tracks" && m_TracksFailed)
    {
        if (error != nullptr)
            *error = m_TracksError;
        return AVKeyValueStatusFailed;
    }
    return AVKeyValueStatusLoaded;
}

// ---- Player item -----------------------------------------------------------------------------

std::shared_ptr<AVPlayerItem> AVPlayerItem::Create(const std::shared_ptr<AVURLAsset>& asset)
{
    if (asset == nullptr)
        return nullptr;
    std::shared_ptr<AVPlayerItem> item(new AVPlayerItem());
    item->m_Asset = asset;
    std::weak_ptr<AVPlayerItem> weak = item;
    RunLoop::Main().DispatchAsync([weak] {
        std::shared_ptr<AVPlayerItem> self = weak.lock();
        if (self == nullptr || self->m_Status != AVPlayerItemStatusUnknown)
            return;
        AVError error;
        if (self->m_Asset->StatusOfValue("tracks", &error) == AVKeyValueStatusFailed || !self->m_Asset->IsPlayable())
        {
            self->m_Status = AVPlayerItemStatusFailed;
            self->m_Error = error.localizedDescription.empty() ? AVError{"Cannot Open", ""} : error;
        }
        else
            self->m_Status = AVPlayerItemStatusReadyToPlay;
        if (std::function<void()> observer = self->m_StatusObserver)
            observer();
    });
    return item;
}

void AVPlayerItem::ObserveStatus(std::function<void()> observer, bool initial)
{
    m_StatusObserver = std::move(observer);
    if (initial && m_StatusObserver)
        m_StatusObserver();
}

// ---- Player ----------------------------------------------------------------------------------

AVPlayer::AVPlayer(std::shared_ptr<AVPlayerItem> item) : m_Item(std::move(item)), m_Alive(std::make_shared<bool>(true))
{
    m_BaseClock = RunLoop::Main().Now();
}

AVPlayer::~AVPlayer() { *m_Alive = false; }

void AVPlayer::ReplaceCurrentItem(std::shared_ptr<AVPlayerItem> item)
{
    m_Item = std::move(item);
    m_BaseSeconds = 0.0;
    m_BaseClock = RunLoop::Main().Now();
    ScheduleEnd();
    if (std::function<void()> observer = m_CurrentItemObserver)
        observer();
}

void AVPlayer::ObserveCurrentItem(std::function<void()> observer, bool initial)
{
    m_CurrentItemObserver = std::move(observer);
    if (initial && m_CurrentItemObserver)
        m_CurrentItemObserver();
}

double AVPlayer::Seconds() const
{
    double seconds = m_BaseSeconds + double(m_Rate) * (RunLoop::Main().Now() - m_BaseClock);
    const CMTime duration = m_Item != nullptr ? m_Item->GetDuration() : CMTime();
    if ((duration.flags & 1) != 0 && seconds > CMTimeGetSeconds(duration))
        seconds = CMTimeGetSeconds(duration);
    return seconds < 0.0 ? 0.0 : seconds;
}

CMTime AVPlayer::GetCurrentTime() const { return CMTimeMake(int64_t(std::llround(Seconds() * kPlayerTimescale)), kPlayerTimescale); }

void AVPlayer::SetRate(float rate)
{
    m_BaseSeconds = Seconds();
    m_BaseClock = RunLoop::Main().Now();
    m_Rate = rate;
    ScheduleEnd();
}

void AVPlayer::SeekToTime(const CMTime& time)
{
    m_BaseSeconds = (time.flags & 1) != 0 ? CMTimeGetSeconds(time) : 0.0;
    m_BaseClock = RunLoop::Main().Now();
    m_BaseSeconds = Seconds();
    ScheduleEnd();
}

// While playing forward through an item of known length, the end stops the player and tells the
// item's observer once.
void AVPlayer::ScheduleEnd()
{
    const uint64_t generation = ++m_Generation;
    const CMTime duration = m_Item != nullptr ? m_Item->GetDuration() : CMTime();
    if (m_Rate <= 0.0f || (duration.flags & 1) == 0)
        return;
    const double left = (CMTimeGetSeconds(duration) - Seconds()) / double(m_Rate);
    std::weak_ptr<bool> alive = m_Alive;
    RunLoop::Main().PerformAfterDelay(left, [this, alive, generation] {
        std::shared_ptr<bool> living = alive.lock();
        if (living == nullptr || !*living || generation != m_Generation)
            return;
        m_BaseSeconds = Seconds();
        m_BaseClock = RunLoop::Main().Now();
        m_Rate = 0.0f;
        ++m_Generation;
        std::shared_ptr<AVPlayerItem> item = m_Item;
        if (item != nullptr && item->m_DidPlayToEnd)
            item->m_DidPlayToEnd();
    });
}

// ---- Audio session ---------------------------------------------------------------------------

AVAudioSession& AVAudioSession::SharedInstance()
{
    static AVAudioSession s_Session;
    return s_Session;
}

bool AVAudioSession::SetActive(bool active)
{
    m_Active = active;
    return true;
}

void AVAudioSession::ChangeRouteForTests() { NotificationCenter::Default().Post(AVAudioSessionRouteChangeNotification, this); }
