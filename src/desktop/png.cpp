/*
 * Encodes an RGB bitmap as a PNG in memory, then writes it to disk in one go. write_png checks the
 * sizes, lays out the rows, deflates them with zlib and wraps the results in chunks. The disk is
 * not touched until the encoding has succeeded.
 */
#include <zlib.h>

#include <cstring>
#include <fstream>

#include "desktop/bitmap.h"

namespace desktop {

namespace {
// PNG stores its integers big-endian, so the top byte goes out first: 258 becomes 0, 0, 1, 2.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char type[4],
           const std::vector<std::uint8_t>& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length. An offset is kept rather than
    // a pointer, because the inserts may move the buffer.
    std::size_t type_at = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + type_at, static_cast<uInt>(4 + data.size()));
    put_u32(out, static_cast<std::uint32_t>(crc));
}
}  // namespace

bool write_png(const Bitmap& bitmap, const std::filesystem::path& file, std::string& error) {
    // The row copies below rely on this exact size of three bytes per pixel.
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() !=
            static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height) * 3) {
        error = "the picture is empty";
        return false;
    }
    // Every row starts with filter type 0 (none).
    const std::size_t row = static_cast<std::size_t>(bitmap.width) * 3;
    std::vector<std::uint8_t> raw;
    // One filter byte per row: 2 by 2 pixels make 14 bytes.
    raw.reserve((row + 1) * static_cast<std::size_t>(bitmap.height));
    for (int y = 0; y < bitmap.height; ++y) {
        raw.push_back(0);
        auto begin = bitmap.pixels.begin() + static_cast<long>(row * static_cast<std::size_t>(y));
        raw.insert(raw.end(), begin, begin + static_cast<long>(row));
    }
    // compressBound gives the worst case; compress2 then puts the real length in packed_size.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 6) !=
        Z_OK) {
        error = "compression failed";
        return false;
    }
    packed.resize(packed_size);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    put_u32(header, static_cast<std::uint32_t>(bitmap.width));
    put_u32(header, static_cast<std::uint32_t>(bitmap.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});

    std::error_code ec;
    // The error code keeps this from throwing; a folder that could not be made shows up as a
    // failed write.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(out.data()),
                 static_cast<std::streamsize>(out.size()));
    if (!stream.flush()) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace desktop
