/*
 * libFuzzer entry that decodes each input as a TGA picture, then encodes it again.
 */
#include "fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DewdropFuzz::DecodeImage(data, size, "tga");
    return 0;
}
