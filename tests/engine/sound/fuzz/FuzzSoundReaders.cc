// libFuzzer entry for the sound file readers; built by fuzz/CMakeLists.txt with
// SOUND_FUZZ_OGG defined for the Ogg reader, the WAV reader otherwise.
#include "tests/engine/sound/fuzz/SoundReaderFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
#ifdef SOUND_FUZZ_OGG
    SoundFuzz::ReadSoundFile<VarnelEngine::SoundFileReaderOGG>(data, size);
#else
    SoundFuzz::ReadSoundFile<VarnelEngine::SoundFileReaderWAV>(data, size);
#endif
    return 0;
}
