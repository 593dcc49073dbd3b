/*
 * Loads sounds through the sound manager under event ids. On Play it queues the instance under
 * that id that played longest ago, timed by the main timer. The destructor destroys every sound
 * that AddSound created.
 */
#include "engine/gui/GUISoundManager.h"

#include <cmath>

#include "engine/kernel/Timer.h"
#include "engine/kernel/TimerManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundRequest.h"

namespace VarnelEngine {

GUISoundManager::GUISoundManager(TimerManager* timerManager, SoundManager* soundManager)
    : timerManager(timerManager), soundManager(soundManager) {}

GUISoundManager::~GUISoundManager() {
    if (!soundManager) {
        return;
    }
    for (auto& [id, list] : sounds) {
        for (auto& instance : list) {
            soundManager->DestroySound(instance.sound);
        }
    }
}

void GUISoundManager::AddSound(int id, const std::string& fileName) {
    if (!soundManager) {
        return;
    }
    Sound* sound = soundManager->CreateSound(fileName);
    if (!sound) {
        return;
    }
    // Each sound takes the manager's volume when it is created.
    sound->SetVolume(volume);
    sounds[id].push_back({sound, 0.0f});
}

void GUISoundManager::Play(int id) {
    auto it = sounds.find(id);
    if (!soundManager || it == sounds.end() || it->second.empty()) {
        return;
    }
    float now = timerManager->GetMainTimer()->GetTime();
    Instance* chosen = nullptr;
    for (auto& instance : it->second) {
        // Every instance is checked against this, so the same id asked for twice in one frame
        // plays only once.
        if (std::fabs(now - instance.lastPlayTime) < 0.01f) {
            return;  // one of them already started in this frame
        }
        // With instances last played at 1.0 s and 2.0 s, the one from 1.0 s is chosen.
        if (!chosen || instance.lastPlayTime < chosen->lastPlayTime) {
            chosen = &instance;
        }
    }
    soundManager->QueueRequest(SoundRequestPlay, chosen->sound);
    chosen->lastPlayTime = now;
}

}  // namespace VarnelEngine
