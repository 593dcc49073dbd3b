#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/SoundState.h"

namespace VarnelEngine {
class Config;
class Engine;
class Sound;
class SoundManager;
class TimerManager;
}  // namespace VarnelEngine

namespace GameFramework {

// One playable copy of a numbered sound.
struct SoundCopy {
    int id = 0;
    std::string fileName;
    VarnelEngine::Sound* sound = nullptr;
    bool looping = false;
    float lastPlayTime = 0.0f;
};

// A music track; its sound always plays at volume * fadeLevel.
struct MusicTrack {
    enum FadeState : int {
        Steady = 0,
        FadingIn = 1,
        FadingOut = 2,
        FadingToPause = 3,
        FadingToStop = 4
    };

    VarnelEngine::Sound* sound = nullptr;
    int id = 0;
    float fadeLevel = 1.0f;
    float volume = 1.0f;
    int fadeState = Steady;
    float fadeRate = 0.0f;
};

// Plays numbered sounds and music tracks on channels, with fades and the two volume settings
// "g_music_volume" and "g_sound_volume". Without a sound manager every operation does
// nothing and queries answer Stopped.
class SoundBank {
public:
    // Takes the configuration, the sound manager (may be absent) and the timers of the engine.
    SoundBank(VarnelEngine::Engine* engine, float defaultMusicVolume, float defaultSoundVolume);
    // soundManager may be null (the game runs silent).
    SoundBank(VarnelEngine::Config* config, VarnelEngine::SoundManager* soundManager,
              VarnelEngine::TimerManager* timerManager, float defaultMusicVolume,
              float defaultSoundVolume);
    virtual ~SoundBank();

    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    void AddSound(unsigned copies, int id, const std::string& fileName, bool looping);
    // Starts the copy started longest ago at the sound manager's next update; nothing within
    // 20 ms of the last start of any copy.
    void Play(int id);
    void Stop(int id);
    VarnelEngine::SoundState GetState(int id) const;

    void AddTrack(int trackId, const std::string& fileName);
    // Fades the channel's previous track out in one second; false when nothing was started.
    bool PlayTrack(int channel, float fadeInRate, int trackId);
    void StopChannel(int channel, float fadeOutRate);
    void StopAllChannels(float fadeOutRate);
    void PauseChannel(int channel, bool pause, float rate, bool fade);
    void PauseAllChannels(bool pause, float rate, bool fade);
    VarnelEngine::SoundState GetChannelState(int channel) const;

    // Music fades, once per frame.
    void Update();

    // Clamped to [0, 1]; a value that is not a number becomes the default.
    void SetMusicVolume(float volume);
    void SetSoundVolume(float volume);
    float GetMusicVolume() const { return musicVolume; }
    float GetSoundVolume() const { return soundVolume; }
    float GetDefaultMusicVolume() const;
    float GetDefaultSoundVolume() const;

    const std::vector<std::unique_ptr<SoundCopy>>& GetSounds() const { return sounds; }
    const MusicTrack* GetTrack(int trackId) const;
    const MusicTrack* GetChannelTrack(int channel) const;

private:
    MusicTrack* FindTrack(int trackId) const;
    MusicTrack* ChannelTrack(int channel) const;
    void ApplyTrackVolume(MusicTrack& track);
    void StartTrack(MusicTrack& track, float rate, bool* started);
    float Now() const;

    VarnelEngine::Config* config;
    VarnelEngine::SoundManager* soundManager;
    VarnelEngine::TimerManager* timerManager;
    std::vector<std::unique_ptr<SoundCopy>> sounds;
    std::vector<std::unique_ptr<MusicTrack>> tracks;
    float musicVolume;
    float soundVolume;
    std::map<int, MusicTrack*> channels;
};

}  // namespace GameFramework
