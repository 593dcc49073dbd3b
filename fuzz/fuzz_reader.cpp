// libFuzzer entry for one of the readers of ReaderFuzzInputs.h, chosen at build time by
// DEWDROP_FUZZ_READER ("pack", "text", "config", ...).
#include "fuzz/ReaderFuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto& decode = DewdropFuzz::ReaderTargets().at(DEWDROP_FUZZ_READER);
    decode(data, size);
    return 0;
}
