// Seeded mutation run over the resource library: many damaged copies of the
// real Qirv.dll (bytes changed, cut short, inserted or removed, entries moved;
// random noise; empty files and directories in its place) go through the
// verifying reader, in memory and as files beside the program. None may crash or hang (the test's time limit and, in the
// sanitizer build, AddressSanitizer and UBSan watch for that). A copy whose
// checksum no longer matches must be refused; a copy re-sealed after damage
// may pass only if everything it serves has the shape the program expects.
//
// usage: loader_mutation_tests [ROUNDS [SEED]]

#include "loader_support.h"
#include "resource_library.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <random>

using namespace korvilen;

namespace {

int failures = 0;

void Check(bool ok, const char* what, unsigned round)
{
    if (!ok) {
        ++failures;
        std::fprintf(stderr, "round %u: %s\n", round, what);
    }
}

// One random kind of damage, a few times over.
QByteArray Mutate(QByteArray b, std::mt19937& rng)
{
    auto pick = [&rng](std::size_t n) { return std::size_t(rng() % std::max<std::size_t>(n, 1)); };
    const int edits = 1 + int(pick(4));
    for (int e = 0; e < edits; ++e) {
        // Most damage lands in the header, the directory and the picture
        // headers, where the reader makes its decisions.
        const std::size_t hot = std::min<std::size_t>(std::size_t(b.size()), 24 + 32 * 48);
        const std::size_t at = pick(4) == 0 ? pick(std::size_t(b.size())) : pick(hot);
        switch (pick(8)) {
        case 0:
            if (!b.isEmpty()) b[qsizetype(at % b.size())] = char(b[qsizetype(at % b.size())] ^ (1 << pick(8)));
            break;
        case 1:
            if (!b.isEmpty()) b[qsizetype(at % b.size())] = char(rng());
            break;
        case 2: {  // a telling 32-bit value
            static constexpr std::uint32_t values[] = {0, 1, 2, 3, 4, 8, 16, 24, 40, 113, 148, 0x7FFFFFFF, 0x80000000,
                                                       0xFFFFFFFF, 0xFFFFFFFE, 1u << 20, (1u << 20) + 1};
            std::uint32_t v = values[pick(std::size(values))];
            if (pick(3) == 0) v = std::uint32_t(b.size()) + std::uint32_t(pick(5)) - 2;
            for (int i = 0; i < 4 && at + std::size_t(i) < std::size_t(b.size()); ++i)
                b[qsizetype(at) + i] = char((v >> (8 * i)) & 0xFF);
            break;
        }
        case 3:
            b.truncate(qsizetype(pick(std::size_t(b.size()) + 1)));
            break;
        case 4: {
            QByteArray extra(qsizetype(1 + pick(64)), '\0');
            for (char& c : extra) c = char(rng());
            b.insert(qsizetype(pick(std::size_t(b.size()) + 1)), extra);
            break;
        }
        case 5:
            b.remove(qsizetype(pick(std::size_t(b.size()) + 1)), qsizetype(1 + pick(64)));
            break;
        case 6: {  // one directory entry over another
            const std::size_t from = 24 + 32 * pick(38), to = 24 + 32 * pick(38);
            if (std::size_t(b.size()) >= std::max(from, to) + 32) b.replace(qsizetype(to), 32, b.mid(qsizetype(from), 32));
            break;
        }
        default:
            if (!b.isEmpty()) b[qsizetype(at % b.size())] = char(0xFF);
            break;
        }
    }
    return b;
}

// What a re-sealed image may serve if the reader lets it through.
bool Plausible(const qirv::Library& lib)
{
    for (const auto& [name, image] : lib.bitmaps) {
        if (image.isNull() || image.width() > qirv::MaxBitmapSide || image.height() > qirv::MaxBitmapSide) return false;
        if (const auto g = qirv::ExpectedGeometry(name); g && image.size() != QSize(g->width, g->height)) return false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelIndex(x, y) >= image.colorCount()) return false;
    }
    for (const auto& [id, text] : lib.strings)
        if (id < 1 || text.toUtf8().size() > qsizetype(qirv::MaxStringBytes)) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const unsigned rounds = argc > 1 ? unsigned(std::strtoul(argv[1], nullptr, 10)) : 3000;
    const unsigned seed = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : 20240601;
    std::mt19937 rng(seed);

    const QByteArray real = test::RealLibrary();
    if (!qirv::Parse(real)) {
        std::fprintf(stderr, "the real library does not verify\n");
        return 1;
    }
    const QImage reference = resources::LoadBitmap(nullptr, "GUA_1");

    unsigned refused = 0, resealedAccepted = 0, resealedRefused = 0, asFiles = 0;
    for (unsigned round = 0; round < rounds; ++round) {
        QByteArray damaged;
        if (round % 50 == 0) {
            // Noise of any length, now and then behind the right header.
            damaged.resize(qsizetype(rng() % 100000));
            for (char& c : damaged) c = char(rng());
            if (round % 100 == 0) damaged.replace(0, std::min<qsizetype>(24, damaged.size()), real.left(24));
        } else {
            damaged = Mutate(real, rng);
        }
        if (damaged == real) continue;

        // As damaged: the checksum no longer matches, so it is refused.
        const bool rejected = !qirv::Parse(damaged).has_value();
        Check(rejected, "a damaged image passed", round);
        refused += rejected ? 1 : 0;

        // Re-sealed (size field and checksum made right again): only the
        // structural checks stand in the way.
        QByteArray resealed = damaged;
        if (resealed.size() >= 24 + 32) {
            const auto size = std::uint32_t(resealed.size());
            for (int i = 0; i < 4; ++i) resealed[12 + i] = char((size >> (8 * i)) & 0xFF);
            test::Reseal(resealed);
        }
        const auto lib = qirv::Parse(resealed);
        if (lib) {
            ++resealedAccepted;
            Check(Plausible(*lib), "a re-sealed image served a malformed resource", round);
        } else {
            ++resealedRefused;
        }

        // Every twentieth goes through the loader itself, as a file beside the program.
        if (round % 20 == 0) {
            ++asFiles;
            test::Planted file(damaged);
            const resources::ModuleHandle h = resources::LoadLibrary(file.name());
            Check(h == nullptr, "the loader opened a damaged file", round);
            resources::FreeLibrary(h);
            Check(resources::LoadBitmap(nullptr, "GUA_1") == reference, "built-in picture changed", round);
        }
        if (round % 100 == 0) {
            ++asFiles;
            const test::Planted directory{test::Planted::AsDirectory{}};
            Check(resources::LoadLibrary(directory.name()) == nullptr, "the loader opened a directory", round);
            const test::Planted empty{QByteArray()};
            Check(resources::LoadLibrary(empty.name()) == nullptr, "the loader opened an empty file", round);
        }
    }
    std::printf("seed %u, %u rounds: %u damaged images refused, re-sealed %u accepted / %u refused, %u as files\n",
                seed, rounds, refused, resealedAccepted, resealedRefused, asFiles);
    return failures == 0 ? 0 : 1;
}
