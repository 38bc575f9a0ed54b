/*
 * Writes and verifies the resource library image. Write lays out the header, the directory, entry
 * data padded to 4 bytes and a trailing SHA-256. Parse refuses the image unless the header, the
 * checksum and every entry check out, and decodes each bitmap through DecodeDib. DecodeDib
 * validates the DIB header and its exact length itself before wrapping it in a BMP file header for
 * Qt's decoder. Bitmaps must be unique by name, strings unique by number and valid UTF-8.
 */
#include "qirv_format.h"

#include <QCryptographicHash>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <set>
#include <stdexcept>

namespace korvilen::qirv {

namespace {

constexpr std::array<char, 8> Magic = {'Q', 'I', 'R', 'V', 'L', 'I', 'B', '\x1A'};
constexpr std::uint32_t Version = 1;
// The header is the 8-byte magic followed by four 4-byte fields: version, file size, entry count
// and a zero word.
constexpr std::size_t HeaderSize = 24;
constexpr std::size_t EntrySize = 32;
constexpr std::size_t HashSize = 32;

std::uint32_t U32(QByteArrayView b, std::size_t at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.data()) + at;
    // Assembled byte by byte, least significant first, so the result depends neither on the host's
    // byte order nor on alignment.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t U16(QByteArrayView b, std::size_t at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.data()) + at;
    return std::uint16_t(p[0] | p[1] << 8);
}

// Reinterpreted as signed, so a negative DIB width or height is seen as negative and not as a huge
// number.
std::int32_t I32(QByteArrayView b, std::size_t at) { return std::int32_t(U32(b, at)); }

void PutU32(QByteArray& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xFF));
}

QByteArray Sha256(QByteArrayView bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

bool ValidName(std::string_view name)
{
    if (name.empty() || name.size() > MaxNameLength) return false;
    for (const char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

}  // namespace

std::optional<Geometry> ExpectedGeometry(std::string_view name)
{
    // True only for the prefix plus exactly two digits numbering 1..last. With "GAN_" and 10,
    // "GAN_01" to "GAN_10" pass, while "GAN_1" and "GAN_11" fail.
    auto numbered = [name](std::string_view prefix, int last) {
        if (name.size() != prefix.size() + 2 || name.substr(0, prefix.size()) != prefix) return false;
        const char a = name[prefix.size()], b = name[prefix.size() + 1];
        if (a < '0' || a > '9' || b < '0' || b > '9') return false;
        const int n = (a - '0') * 10 + (b - '0');
        return n >= 1 && n <= last;
    };
    static constexpr std::array<std::string_view, 8> Trigrams = {"T_KAN", "T_KUN", "T_ZHEN", "T_XUN",
                                                                 "T_QIAN", "T_DUI", "T_GEN", "T_LI"};
    static constexpr std::array<std::string_view, 8> Directions = {"GUA_1", "GUA_2", "GUA_3", "GUA_4",
                                                                   "GUA_6", "GUA_7", "GUA_8", "GUA_9"};
    if (numbered("GAN_", 10) || numbered("ZHI_", 12)) return Geometry{24, 24, 4};
    for (const auto t : Trigrams)
        if (name == t) return Geometry{24, 24, 4};
    for (const auto d : Directions)
        if (name == d) return Geometry{113, 148, 4};
    // Any other name has no expected geometry, and Parse then accepts its bitmap at whatever size
    // DecodeDib allows.
    return std::nullopt;
}

std::optional<QImage> DecodeDib(QByteArrayView dib)
{
    // Our own checks first: only the kind of picture the program uses, whose
    // size and palette say exactly how long it is, reaches the decoder.
    const auto size = std::size_t(dib.size());
    if (size < 40 || U32(dib, 0) != 40) return std::nullopt;  // BITMAPINFOHEADER only
    const std::int32_t width = I32(dib, 4);
    const std::int32_t height = I32(dib, 8);  // bottom-up rows only
    const std::uint16_t planes = U16(dib, 12);
    const std::uint16_t bits = U16(dib, 14);
    const std::uint32_t compression = U32(dib, 16);
    const std::uint32_t coloursUsed = U32(dib, 32);
    if (width < 1 || width > MaxBitmapSide || height < 1 || height > MaxBitmapSide) return std::nullopt;
    if (planes != 1 || (bits != 4 && bits != 8) || compression != 0) return std::nullopt;
    const std::uint32_t maxColours = 1u << bits;
    if (coloursUsed > maxColours) return std::nullopt;
    const std::size_t colours = coloursUsed == 0 ? maxColours : coloursUsed;
    // Rows are padded to 4 bytes: width 113 at 4 bits is 452 bits, and (452 + 31) / 32 = 15 words
    // gives 60 bytes.
    const std::size_t rowBytes = ((std::size_t(width) * bits + 31) / 32) * 4;
    const std::size_t pixelsAt = 40 + colours * 4;
    // The length must match exactly. A 24 x 24 picture of 4 bits with 16 colours is 40 + 64 + 24 ×
    // 12 = 392 bytes, and one byte more or less is refused.
    if (size != pixelsAt + rowBytes * std::size_t(height)) return std::nullopt;

    // A DIB is a BMP file without its 14-byte file header: "BM", the file's
    // size, two zero words, and where the pixels start.
    constexpr std::size_t FileHeaderSize = 14;
    QByteArray file("BM");
    file.reserve(qsizetype(FileHeaderSize + size));
    PutU32(file, std::uint32_t(FileHeaderSize + size));
    PutU32(file, 0);
    PutU32(file, std::uint32_t(FileHeaderSize + pixelsAt));
    file.append(dib.data(), dib.size());
    QImage image;
    // The decoded image is kept only when it agrees with the checked header: indexed 8-bit format,
    // the same size and the same palette length.
    if (!image.loadFromData(file, "BMP") || image.format() != QImage::Format_Indexed8 ||
        image.size() != QSize(width, height) || std::size_t(image.colorCount()) != colours)
        return std::nullopt;
    // The decoder keeps a pixel whose index lies past the palette; such a
    // picture has no colour there, so it is not ours.
    for (int y = 0; y < height; ++y) {
        const uchar* row = image.constScanLine(y);
        // Only the first width bytes of a scan line are pixels, so the line's padding is not
        // checked.
        if (std::any_of(row, row + width, [colours](uchar index) { return index >= colours; })) return std::nullopt;
    }
    return image;
}

std::optional<Library> Parse(QByteArrayView bytes)
{
    const auto size = std::size_t(bytes.size());
    // The smallest image is a header and a checksum with no entries, 56 bytes.
    if (size < HeaderSize + HashSize || size > MaxFileSize) return std::nullopt;
    if (std::memcmp(bytes.data(), Magic.data(), Magic.size()) != 0) return std::nullopt;
    // The stored size must equal the actual length, so a truncated or extended file fails before
    // any hashing.
    if (U32(bytes, 8) != Version || U32(bytes, 12) != size || U32(bytes, 20) != 0) return std::nullopt;
    const std::size_t hashAt = size - HashSize;
    const QByteArray digest = Sha256(bytes.first(qsizetype(hashAt)));
    if (std::memcmp(digest.constData(), bytes.data() + hashAt, HashSize) != 0) return std::nullopt;

    const std::size_t count = U32(bytes, 16);
    // Checking the count first bounds the directory to 256 × 32 bytes, so dataAt cannot overflow.
    if (count > MaxEntries) return std::nullopt;
    const std::size_t dataAt = HeaderSize + count * EntrySize;
    if (dataAt > hashAt) return std::nullopt;

    Library lib;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t e = HeaderSize + i * EntrySize;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + e;
        const unsigned kind = p[0];
        const std::size_t nameLength = p[1];
        const std::uint32_t id = U32(bytes, e + 4);
        const std::size_t offset = U32(bytes, e + 8);
        const std::size_t length = U32(bytes, e + 12);
        if (U16(bytes, e + 2) != 0 || nameLength > MaxNameLength) return std::nullopt;
        // Written as length > hashAt - offset so the test cannot overflow, since offset is already
        // at most hashAt. Entry data may not overlap the directory or the trailer.
        if (offset < dataAt || offset > hashAt || length > hashAt - offset) return std::nullopt;
        const std::string name(reinterpret_cast<const char*>(p + 16), nameLength);
        // The name field must be zero past the name, so each name has only one byte form.
        for (std::size_t k = nameLength; k < MaxNameLength; ++k)
            if (p[16 + k] != 0) return std::nullopt;
        const QByteArrayView data = bytes.sliced(qsizetype(offset), qsizetype(length));

        if (kind == unsigned(Entry::Kind::Bitmap)) {
            // A bitmap carries number 0 and a valid name not seen before; a duplicate fails the
            // whole library.
            if (id != 0 || !ValidName(name) || lib.bitmaps.contains(name)) return std::nullopt;
            auto image = DecodeDib(data);
            if (!image) return std::nullopt;
            // U16 at offset 14 is the DIB's bit depth, compared with the depth the name requires;
            // DecodeDib has already shown the data is at least 40 bytes.
            if (const auto g = ExpectedGeometry(name);
                g && (image->width() != g->width || image->height() != g->height || U16(data, 14) != g->bits))
                return std::nullopt;
            lib.bitmaps.emplace(name, *std::move(image));
        } else if (kind == unsigned(Entry::Kind::String)) {
            if (nameLength != 0 || id < 1 || id > 65535 || length > MaxStringBytes) return std::nullopt;
            if (lib.strings.contains(int(id))) return std::nullopt;
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            QString text = utf8.decode(data);
            // Malformed UTF-8 refuses the library instead of being replaced.
            if (utf8.hasError()) return std::nullopt;
            lib.strings.emplace(int(id), std::move(text));
        } else {
            return std::nullopt;
        }
    }
    return lib;
}

QByteArray Write(const std::vector<Entry>& entries)
{
    if (entries.size() > MaxEntries) throw std::invalid_argument("too many entries");
    QByteArray directory;
    QByteArray data;
    const std::size_t dataAt = HeaderSize + entries.size() * EntrySize;
    for (const Entry& e : entries) {
        const bool bitmap = e.kind == Entry::Kind::Bitmap;
        if (bitmap && !ValidName(e.name)) throw std::invalid_argument("bad bitmap name " + e.name);
        if (!bitmap && (e.id < 1 || e.id > 65535)) throw std::invalid_argument("bad string number");
        directory.append(char(e.kind));
        directory.append(char(bitmap ? e.name.size() : 0));
        directory.append(2, '\0');
        PutU32(directory, bitmap ? 0 : std::uint32_t(e.id));
        // The offset is dataAt plus the data written so far; with two entries dataAt is 24 + 64 =
        // 88. Since dataAt is a multiple of 4 and each entry is padded to 4, so is every offset.
        PutU32(directory, std::uint32_t(dataAt + std::size_t(data.size())));
        PutU32(directory, std::uint32_t(e.data.size()));
        QByteArray name(bitmap ? e.name.c_str() : "");
        name.resize(qsizetype(MaxNameLength), '\0');
        directory.append(name);
        data.append(e.data);
        while (data.size() % 4 != 0) data.append('\0');  // keeps every entry aligned
    }
    QByteArray out(Magic.data(), qsizetype(Magic.size()));
    PutU32(out, Version);
    // The size field is known before the hash exists: header, directory, padded data and the
    // 32-byte trailer.
    PutU32(out, std::uint32_t(dataAt + std::size_t(data.size()) + HashSize));
    PutU32(out, std::uint32_t(entries.size()));
    PutU32(out, 0);
    out.append(directory);
    out.append(data);
    out.append(Sha256(out));
    // A library over the cap throws here instead of being returned for Parse to refuse.
    if (std::size_t(out.size()) > MaxFileSize) throw std::invalid_argument("library too large");
    return out;
}

}  // namespace korvilen::qirv
