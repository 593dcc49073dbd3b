#pragma once

namespace VarnelEngine {

// Shared by sounds and by a streamed buffer's own playback state.
enum class SoundState : int { Playing = 0, Paused = 1, Stopped = 2 };

}  // namespace VarnelEngine
