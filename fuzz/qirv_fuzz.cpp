// libFuzzer target for the resource library reader. Every input is read as
// it is, and again with its size field and checksum made right, so that the
// fuzzer reaches the structural checks behind the checksum.

#include "loader_support.h"
#include "qirv_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace korvilen::qirv;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)Parse(input);

    QByteArray sealed = input;
    if (sealed.size() >= 56) {
        const auto n = std::uint32_t(sealed.size());
        for (int i = 0; i < 4; ++i) sealed[12 + i] = char((n >> (8 * i)) & 0xFF);
        korvilen::test::Reseal(sealed);
    }
    if (const auto lib = Parse(sealed)) {
        // Whatever passes must be what the program can show.
        for (const auto& [name, image] : lib->bitmaps) {
            if (const auto g = ExpectedGeometry(name); g && (image.width() != g->width || image.height() != g->height))
                std::abort();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelIndex(x, y) >= image.colorCount()) std::abort();
        }
    }
    // Any picture-shaped input goes through the bitmap decoder on its own too.
    if (const auto image = DecodeDib(input); image && image->width() * image->height() == 0) std::abort();
    return 0;
}
