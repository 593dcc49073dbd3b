/*
 * Couples two scroll bars to a sound bank's sound and music volumes. Bar positions stand for
 * thousandths of full volume: Load copies the bank's volumes onto the bars, and Update copies
 * moved bars back to the bank. While the sound bar's thumb is held, a sample sound plays, and
 * Release stops it.
 */
#include "game/screens/VolumeSliders.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/GUIScroll.h"
#include "engine/sound/SoundState.h"
#include "framework/SoundBank.h"
#include "game/GUIControl.h"

namespace Dewdrop {

using VarnelEngine::GUIScroll;

VolumeSliders::VolumeSliders(GameFramework::SoundBank* soundBank, GUIControl* soundBar,
                             GUIControl* musicBar)
    : soundBank(soundBank), soundBar(soundBar), musicBar(musicBar) {
    for (GUIControl* bar : {soundBar, musicBar}) {
        // A bar without a scroll is left as it is.
        if (GUIScroll* s = bar ? bar->GetScroll() : nullptr) {
            s->positions = kPositions;
            s->step = kStep;
        }
    }
}

unsigned VolumeSliders::ValueFor(float volume) {
    // Written so that NaN as well as zero and negative volumes give 0.
    if (!(volume > 0)) {
        return 0;
    }
    // Truncates to thousandths and caps at the last position: 0.5 gives 500, 1.2 gives 1000.
    return std::min(unsigned(std::trunc(volume * 1000.0f)), kPositions - 1);
}

void VolumeSliders::Load() {
    if (!soundBank) {
        return;
    }
    if (GUIScroll* s = soundBar ? soundBar->GetScroll() : nullptr) {
        // Capped again by the bar's own count in case it holds fewer positions than kPositions.
        s->value = std::min(ValueFor(soundBank->GetSoundVolume()), s->positions - 1);
    }
    if (GUIScroll* s = musicBar ? musicBar->GetScroll() : nullptr) {
        s->value = std::min(ValueFor(soundBank->GetMusicVolume()), s->positions - 1);
    }
}

void VolumeSliders::Update() {
    if (!soundBank) {
        return;
    }
    if (GUIScroll* s = musicBar ? musicBar->GetScroll() : nullptr) {
        float v = float(s->value) / 1000.0f;
        // The bank is written only when the bar and its current volume differ by more than 0.001,
        // not on every frame.
        if (std::fabs(v - soundBank->GetMusicVolume()) > 0.001f) {
            soundBank->SetMusicVolume(v);
        }
    }
    if (GUIScroll* s = soundBar ? soundBar->GetScroll() : nullptr) {
        float v = float(s->value) / 1000.0f;
        if (std::fabs(v - soundBank->GetSoundVolume()) > 0.001f) {
            soundBank->SetSoundVolume(v);
        }
        if (s->IsThumbPressed()) {
            // The sample is started only when it is not already playing, so a held thumb does not
            // restart it each frame.
            if (soundBank->GetState(kSampleSound) != VarnelEngine::SoundState::Playing) {
                soundBank->Play(kSampleSound);
            }
            sampleHeld = true;
        } else {
            // Called on each frame the thumb is up; it stops the sample only if this object
            // started it.
            Release();
        }
    }
}

void VolumeSliders::Release() {
    if (sampleHeld && soundBank) {
        soundBank->Stop(kSampleSound);
    }
    sampleHeld = false;
}

}  // namespace Dewdrop
