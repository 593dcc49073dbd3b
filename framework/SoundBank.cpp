/*
 * Owns the game's sound effects and music tracks and drives their volumes. Effects are pooled as
 * several copies per id, so overlapping plays use different instances. Music tracks sit on
 * numbered channels and are faded in, out or to a pause by per-frame Update calls, which scale
 * each track's music volume by its fade level. The two master volumes are members the
 * configuration holds by pointer, so values it loads land there and are clamped in the
 * constructor.
 */
#include "framework/SoundBank.h"

#include <cmath>
#include <cstdlib>

#include "engine/config/Config.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/StringUtils.h"
#include "engine/kernel/Timer.h"
#include "engine/kernel/TimerManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"

namespace GameFramework {

using VarnelEngine::Sound;
using VarnelEngine::SoundState;

namespace {
const char* const kMusicVolume = "g_music_volume";
const char* const kSoundVolume = "g_sound_volume";

// A NaN or infinite value becomes the fallback, or 1 when that is not finite either; the result
// then lies in 0 to 1, so 1.7 gives 1 and -0.2 gives 0.
float Clamp01(float value, float fallback) {
    if (!std::isfinite(value)) {
        value = std::isfinite(fallback) ? fallback : 1.0f;
    }
    if (value >= 1.0f) {
        return 1.0f;
    }
    if (value <= 0.0f) {
        return 0.0f;
    }
    return value;
}
}  // namespace

SoundBank::SoundBank(VarnelEngine::Engine* engine, float defaultMusicVolume,
                     float defaultSoundVolume)
    : SoundBank(engine->config, engine->soundManager, engine->timerManager, defaultMusicVolume,
                defaultSoundVolume) {}

SoundBank::SoundBank(VarnelEngine::Config* config, VarnelEngine::SoundManager* soundManager,
                     VarnelEngine::TimerManager* timerManager, float defaultMusicVolume,
                     float defaultSoundVolume)
    : config(config),
      soundManager(soundManager),
      timerManager(timerManager),
      musicVolume(defaultMusicVolume),
      soundVolume(defaultSoundVolume) {
    // The last argument gives the configuration the member's address to store values into; the
    // destructor unregisters both names while the members still exist.
    config->Register(kMusicVolume, VarnelEngine::ConfigType::Float,
                     VarnelEngine::FloatToText(defaultMusicVolume, 6), true, &musicVolume);
    config->Register(kSoundVolume, VarnelEngine::ConfigType::Float,
                     VarnelEngine::FloatToText(defaultSoundVolume, 6), true, &soundVolume);
    // Values from the configuration file take effect.
    SetMusicVolume(musicVolume);
    SetSoundVolume(soundVolume);
}

SoundBank::~SoundBank() {
    if (soundManager) {
        // Sounds are destroyed through the manager before the copies and tracks that hold them are
        // freed.
        for (auto& copy : sounds) {
            soundManager->DestroySound(copy->sound);
        }
        for (auto& track : tracks) {
            soundManager->DestroySound(track->sound);
        }
    }
    sounds.clear();
    tracks.clear();
    // Their last values are still saved with the configuration.
    config->Unregister(kMusicVolume);
    config->Unregister(kSoundVolume);
    // channels holds only raw pointers into tracks, so clearing it after the tracks are freed
    // dereferences none of them.
    channels.clear();
}

float SoundBank::Now() const {
    return timerManager->GetMainTimer()->GetTime();
}

// Each copy gets its own Sound from the same file and starts at the current effect volume; a copy
// count of 0 adds nothing.
void SoundBank::AddSound(unsigned copies, int id, const std::string& fileName, bool looping) {
    if (!soundManager) {
        return;
    }
    for (unsigned i = 0; i < copies; ++i) {
        auto copy = std::make_unique<SoundCopy>();
        copy->id = id;
        copy->fileName = fileName;
        copy->sound = soundManager->CreateSound(fileName);
        copy->looping = looping;
        copy->sound->SetLooping(looping);
        copy->sound->SetVolume(soundVolume);
        sounds.push_back(std::move(copy));
    }
}

void SoundBank::Play(int id) {
    if (!soundManager) {
        return;
    }
    float now = Now();
    float best = 100000.0f;
    SoundCopy* chosen = nullptr;
    // Picks the least recently played copy: with copies last played at 5.0, 7.5 and 9.0 and now at
    // 10.0, the one at 5.0 is chosen.
    for (auto& copy : sounds) {
        if (copy->id != id) {
            continue;
        }
        // Any copy of the id started within 0.02 s cancels the whole call, so requests arriving
        // together play once.
        if (std::fabs(now - copy->lastPlayTime) < 0.02f) {
            return;
        }
        if (copy->lastPlayTime < best) {
            best = copy->lastPlayTime;
            chosen = copy.get();
        }
    }
    if (!chosen) {
        return;
    }
    // A looping sound keeps running instead of starting again.
    if (!(chosen->looping && chosen->sound->GetState() == SoundState::Playing)) {
        soundManager->QueueRequest(VarnelEngine::SoundRequestPlay, chosen->sound);
    }
    // The time is recorded even when a running loop was left alone, so that call still counts for
    // the 0.02 s check.
    chosen->lastPlayTime = now;
}

void SoundBank::Stop(int id) {
    if (!soundManager) {
        return;
    }
    for (auto& copy : sounds) {
        if (copy->id == id) {
            soundManager->QueueRequest(VarnelEngine::SoundRequestStop, copy->sound);
        }
    }
}

SoundState SoundBank::GetState(int id) const {
    if (soundManager) {
        for (auto& copy : sounds) {
            if (copy->id == id) {
                // Only the first copy with the id is asked, so another copy still playing is not
                // reported.
                return copy->sound->GetState();
            }
        }
    }
    return SoundState::Stopped;
}

void SoundBank::AddTrack(int trackId, const std::string& fileName) {
    if (!soundManager) {
        return;
    }
    auto track = std::make_unique<MusicTrack>();
    track->sound = soundManager->CreateSound(fileName);
    track->id = trackId;
    // The fade level starts from the sound's own volume; the effective volume is volume times
    // fadeLevel, so 0.5 times 0.4 gives 0.2.
    track->fadeLevel = track->sound->GetVolume();
    track->sound->SetLooping(true);
    track->fadeState = MusicTrack::Steady;
    track->volume = musicVolume;
    ApplyTrackVolume(*track);
    tracks.push_back(std::move(track));
}

MusicTrack* SoundBank::FindTrack(int trackId) const {
    for (auto& track : tracks) {
        if (track->id == trackId) {
            return track.get();
        }
    }
    return nullptr;
}

MusicTrack* SoundBank::ChannelTrack(int channel) const {
    auto it = channels.find(channel);
    return it == channels.end() ? nullptr : it->second;
}

const MusicTrack* SoundBank::GetTrack(int trackId) const {
    return FindTrack(trackId);
}

const MusicTrack* SoundBank::GetChannelTrack(int channel) const {
    return ChannelTrack(channel);
}

void SoundBank::ApplyTrackVolume(MusicTrack& track) {
    track.sound->SetVolume(track.volume * track.fadeLevel);
}

void SoundBank::StartTrack(MusicTrack& track, float rate, bool* started) {
    // Silencing the track before Play keeps it from starting loud; Update then raises fadeLevel by
    // rate per second, so a rate of 0.5 reaches full volume in 2 s.
    track.fadeLevel = 0.0f;
    ApplyTrackVolume(track);
    track.fadeState = MusicTrack::Steady;
    bool result = soundManager->Play(track.sound, true);
    if (started) {
        *started = result;
    }
    track.fadeRate = rate;
    track.fadeState = MusicTrack::FadingIn;
}

bool SoundBank::PlayTrack(int channel, float fadeInRate, int trackId) {
    if (!soundManager) {
        return false;
    }
    MusicTrack* wanted = FindTrack(trackId);
    if (!wanted) {
        return false;
    }
    MusicTrack* current = ChannelTrack(channel);
    if (!current) {
        channels[channel] = wanted;
    } else if (current->id != trackId) {
        // The old track fades out at rate 1, one second from full volume, while the new one fades
        // in.
        current->fadeState = MusicTrack::FadingToStop;
        current->fadeRate = 1.0f;
        channels[channel] = wanted;
    } else if (current->sound->GetState() == SoundState::Playing) {
        // A track that already plays is not restarted, nor is its fade touched.
        return false;
    }
    // Also reached for the same track when it is paused or stopped, which restarts it from
    // silence; the result is Play's.
    bool started = false;
    StartTrack(*wanted, fadeInRate, &started);
    return started;
}

void SoundBank::StopChannel(int channel, float fadeOutRate) {
    if (!soundManager) {
        return;
    }
    MusicTrack* track = ChannelTrack(channel);
    if (!track || GetChannelState(channel) == SoundState::Stopped) {
        return;
    }
    SoundState state = track->sound->GetState();
    // A paused track is stopped at once; a playing one fades out, and Update stops it when its
    // level falls below 0.
    if (state == SoundState::Paused) {
        track->sound->Stop();
    } else if (state == SoundState::Playing) {
        track->fadeState = MusicTrack::FadingToStop;
        track->fadeRate = fadeOutRate;
    }
}

void SoundBank::StopAllChannels(float fadeOutRate) {
    for (auto& [channel, track] : channels) {
        StopChannel(channel, fadeOutRate);
    }
}

void SoundBank::PauseChannel(int channel, bool pause, float rate, bool fade) {
    if (!soundManager) {
        return;
    }
    MusicTrack* track = ChannelTrack(channel);
    if (!track) {
        return;
    }
    SoundState state = GetChannelState(channel);
    SoundState soundState = track->sound->GetState();
    if (pause) {
        if (state == SoundState::Paused || soundState != SoundState::Playing) {
            return;
        }
        if (fade) {
            // A fade to stop already under way is left to finish rather than turned into a pause.
            if (track->fadeState != MusicTrack::FadingToStop) {
                track->fadeState = MusicTrack::FadingToPause;
                track->fadeRate = rate;
            }
        } else if (track->fadeState == MusicTrack::FadingToStop) {
            track->sound->Stop();
        } else {
            track->sound->Pause();
        }
        return;
    }
    // Resuming acts only on a paused track: with fade it restarts from silence, without fade it
    // plays again at full level.
    if (state == SoundState::Playing || soundState != SoundState::Paused) {
        return;
    }
    if (fade) {
        StartTrack(*track, rate, nullptr);
    } else {
        track->fadeLevel = 1.0f;
        ApplyTrackVolume(*track);
        soundManager->Play(track->sound, true);
    }
}

void SoundBank::PauseAllChannels(bool pause, float rate, bool fade) {
    for (auto& [channel, track] : channels) {
        PauseChannel(channel, pause, rate, fade);
    }
}

SoundState SoundBank::GetChannelState(int channel) const {
    if (!soundManager) {
        return SoundState::Stopped;
    }
    MusicTrack* track = ChannelTrack(channel);
    return track ? track->sound->GetState() : SoundState::Stopped;
}

void SoundBank::Update() {
    if (!soundManager) {
        return;
    }
    // Fades advance by frame time, so their speed does not depend on frame rate: rate 2 with 0.016
    // s frames lowers the level by 0.032 per frame.
    float dt = timerManager->GetFrameTime();
    for (auto& track : tracks) {
        if (track->fadeState == MusicTrack::FadingIn) {
            track->fadeLevel += dt * track->fadeRate;
            if (track->fadeLevel >= 1.0f) {
                track->fadeLevel = 1.0f;
                track->fadeState = MusicTrack::Steady;
            }
        } else if (track->fadeState != MusicTrack::Steady) {
            track->fadeLevel -= dt * track->fadeRate;
            if (track->fadeLevel < 0.0f) {
                if (track->fadeState == MusicTrack::FadingToStop) {
                    track->sound->Stop();
                } else if (track->fadeState == MusicTrack::FadingToPause) {
                    track->sound->Pause();
                }
                // Returning to Steady at 0 ends the fade, so the stop or pause is issued once.
                track->fadeLevel = 0.0f;
                track->fadeState = MusicTrack::Steady;
            }
        }
        ApplyTrackVolume(*track);
    }
}

void SoundBank::SetMusicVolume(float value) {
    if (!soundManager) {
        return;
    }
    // A non-finite value falls back to the configuration's default.
    musicVolume = Clamp01(value, GetDefaultMusicVolume());
    for (auto& track : tracks) {
        track->volume = musicVolume;
        ApplyTrackVolume(*track);
    }
}

void SoundBank::SetSoundVolume(float value) {
    if (!soundManager) {
        return;
    }
    soundVolume = Clamp01(value, GetDefaultSoundVolume());
    // Every sound, the GUI's included, except the music.
    for (Sound* sound : soundManager->GetSounds()) {
        bool music = false;
        // Each sound is checked against all tracks, so no track is given the effect volume.
        for (auto& track : tracks) {
            music = music || track->sound == sound;
        }
        if (!music) {
            sound->SetVolume(soundVolume);
        }
    }
}

float SoundBank::GetDefaultMusicVolume() const {
    // strtod gives 0 when the default text is not a number.
    return float(std::strtod(config->GetDefault(kMusicVolume).c_str(), nullptr));
}

float SoundBank::GetDefaultSoundVolume() const {
    return float(std::strtod(config->GetDefault(kSoundVolume).c_str(), nullptr));
}

}  // namespace GameFramework
