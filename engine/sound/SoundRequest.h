#pragma once

namespace VarnelEngine {

class Sound;

enum SoundRequestKind : int { SoundRequestPlay = 0, SoundRequestPause = 1, SoundRequestStop = 2 };

// A queued play, pause or stop; the sound is borrowed and must outlive the request.
struct SoundRequest {
    int kind;
    Sound* sound;
};

}  // namespace VarnelEngine
