/*
 * libFuzzer entry that passes each input to the particle system reader and its checks.
 */
#include "fuzz/ModelFuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DewdropFuzz::DecodeParticleSystem(data, size);
    return 0;
}
