// A catalogue's text through the catalogue parser.
#include "platform/assets/catalog.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Quorvel::Fuzz::Refusing([&] {
        Platform::Catalog catalog = Platform::Catalog::Parse(Quorvel::Fuzz::Text(data, size));
        (void)catalog;
    });
    return 0;
}
