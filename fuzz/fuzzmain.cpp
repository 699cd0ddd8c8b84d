// The libFuzzer entry of one target; TARDIVOX_FUZZ_TARGET names it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzztargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Raw, not copied: a read one byte past the input is then caught.
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const QString failed = fuzz::TARDIVOX_FUZZ_TARGET(input);
    if (!failed.isEmpty()) {
        std::fprintf(stderr, "check failed: %s\n", failed.toLocal8Bit().constData());
        std::abort();
    }
    return 0;
}
