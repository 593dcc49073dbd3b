/*
 * Checks SoundManager's bookkeeping on the null system: how ids are handed out and reused, how
 * queued play, stop and pause requests run at Update, what an immediate Play does at the voice
 * limit, and that the manager shares its buffer manager with the system. One 44100-byte file,
 * a.pcm, is added to PatternFiles before it is installed and backs each sound.
 */
#include <gtest/gtest.h>

#include "engine/sound/Sound.h"
#include "engine/sound/SoundBufferManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/null/SoundSystem_Null.h"
#include "tests/engine/sound/SoundTestSupport.h"

using namespace VarnelEngine;
using namespace SoundTest;

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest()
        : log("", "", "Test", false, false),
          system(&log, nullptr, nullptr, nullptr, false),
          manager(nullptr, &system, &log) {
        files.Add("a.pcm", 44100);
        files.Install(system);
    }

    // Ids in the order GetSounds lists the sounds, which the first test shows to be creation
    // order.
    std::vector<int> Ids() {
        std::vector<int> ids;
        for (Sound* sound : manager.GetSounds()) {
            ids.push_back(manager.GetId(sound));
        }
        return ids;
    }

    MessageManager log;
    SoundSystem_Null system;
    SoundManager manager;
    PatternFiles files;
};

// a, b and c take 0, 1 and 2; d reuses b's 1 but is listed last. After a and then c are freed, e
// and f take 0 and 2 in the order they were freed, and destroying nullptr changes nothing.
TEST_F(SoundManagerTest, FreedIdsAreReusedOldestFirst) {
    Sound* a = manager.CreateSound("a.pcm");
    Sound* b = manager.CreateSound("a.pcm");
    Sound* c = manager.CreateSound("a.pcm");
    manager.DestroySound(b);
    Sound* d = manager.CreateSound("a.pcm");
    EXPECT_EQ(manager.GetId(d), 1);
    EXPECT_EQ(Ids(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(manager.GetSounds().back(), d);

    manager.DestroySound(a);
    manager.DestroySound(c);
    Sound* e = manager.CreateSound("a.pcm");
    Sound* f = manager.CreateSound("a.pcm");
    EXPECT_EQ(manager.GetId(e), 0);
    EXPECT_EQ(manager.GetId(f), 2);
    EXPECT_EQ(manager.GetSoundCount(), 3u);
    manager.DestroySound(nullptr);
    EXPECT_EQ(manager.GetSoundCount(), 3u);
}

TEST_F(SoundManagerTest, RequestsRunInQueueOrderAtTheNextUpdate) {
    Sound* a = manager.CreateSound("a.pcm");
    Sound* b = manager.CreateSound("a.pcm");
    // Play with false and QueueRequest only queue, so nothing changes before an update. At
    // Update(true) the requests run in order: a is played then stopped, b stopped then played.
    manager.Play(a, false);
    manager.QueueRequest(SoundRequestStop, a);
    manager.QueueRequest(SoundRequestStop, b);
    manager.Play(b, false);
    EXPECT_EQ(a->GetState(), SoundState::Stopped);
    EXPECT_EQ(b->GetState(), SoundState::Stopped);

    // A loading window keeps streams going without touching the queue.
    manager.Update(false);
    EXPECT_EQ(b->GetState(), SoundState::Stopped);

    manager.Update(true);
    EXPECT_EQ(a->GetState(), SoundState::Stopped);
    EXPECT_EQ(b->GetState(), SoundState::Playing);

    manager.QueueRequest(SoundRequestPause, b);
    manager.Update(true);
    EXPECT_EQ(b->GetState(), SoundState::Paused);
    // A second update keeps the pause, since nothing queued undoes it.
    manager.Update(true);
    EXPECT_EQ(b->GetState(), SoundState::Paused);
}

TEST_F(SoundManagerTest, DestroyingASoundDropsItsWaitingRequests) {
    Sound* a = manager.CreateSound("a.pcm");
    Sound* b = manager.CreateSound("a.pcm");
    manager.Play(a, false);
    manager.Play(b, false);
    // a's queued play goes with it; the update plays b and never touches the destroyed sound.
    manager.DestroySound(a);
    manager.Update(true);
    EXPECT_EQ(b->GetState(), SoundState::Playing);
}

TEST_F(SoundManagerTest, ImmediatePlayStealsOnlyANonLoopingVoice) {
    // With two voices, the looping music and the effect fill them, and playing next immediately
    // takes the effect's voice. With one voice held by the looping music there is nothing to take,
    // so Play returns false.
    system.SetVoiceLimit(2);
    Sound* music = manager.CreateSound("a.pcm");
    Sound* effect = manager.CreateSound("a.pcm");
    Sound* next = manager.CreateSound("a.pcm");
    music->SetLooping(true);
    EXPECT_TRUE(manager.Play(music, true));
    EXPECT_TRUE(manager.Play(effect, true));
    EXPECT_TRUE(manager.Play(next, true));
    EXPECT_EQ(music->GetState(), SoundState::Playing);
    EXPECT_EQ(effect->GetState(), SoundState::Stopped);
    EXPECT_EQ(next->GetState(), SoundState::Playing);

    system.SetVoiceLimit(1);
    next->Stop();
    EXPECT_FALSE(manager.Play(next, true));
    EXPECT_EQ(music->GetState(), SoundState::Playing);
}

TEST_F(SoundManagerTest, HandsItsBufferManagerToTheSystem) {
    EXPECT_EQ(system.GetBufferManager(), manager.GetBufferManager());
    manager.CreateSound("a.pcm");
    // A missing file still registers a buffer, so the two names give a count of 2.
    manager.CreateSound("missing.wav");
    EXPECT_EQ(manager.GetBufferManager()->GetCount(), 2u);
}

}  // namespace
