/*
 * libFuzzer entry that passes each input to the font reader; only aborts or crashes count.
 */
#include "fuzz/FontFuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DewdropFuzz::DecodeFont(data, size);
    return 0;
}
