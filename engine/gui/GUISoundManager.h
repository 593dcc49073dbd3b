#pragma once

#include <map>
#include <string>
#include <vector>

namespace VarnelEngine {

class Sound;
class SoundManager;
class TimerManager;

// Click and hover sounds of the controls by event id; several sounds under one id take
// turns. Without a sound manager everything is a no-op.
class GUISoundManager {
public:
    struct Instance {
        Sound* sound = nullptr;
        float lastPlayTime = 0;
    };

    GUISoundManager(TimerManager* timerManager, SoundManager* soundManager);
    virtual ~GUISoundManager();

    GUISoundManager(const GUISoundManager&) = delete;
    GUISoundManager& operator=(const GUISoundManager&) = delete;

    void AddSound(int id, const std::string& fileName);
    void Play(int id);

    const std::map<int, std::vector<Instance>>& GetSounds() const { return sounds; }

private:
    TimerManager* timerManager;
    SoundManager* soundManager;
    std::map<int, std::vector<Instance>> sounds;
    float volume = 1;
};

}  // namespace VarnelEngine
