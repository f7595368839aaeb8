// PNG encoding with stored (uncompressed) deflate blocks, CRC-32 and Adler-32; see png_writer.h.
#include "png_writer.h"

#include <fstream>

namespace ardeno::cargen {

namespace {

// The 256-entry table is filled on the first call and reused afterwards. The value is inverted on
// entry and on return, so passing an earlier result as crc continues the same checksum over
// further data.
uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBE(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}

// The length field counts the body alone, while the checksum covers the type and the body, which
// is why the two are joined in one buffer first. The type must supply four characters.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    PutBE(out, uint32_t(body.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBE(out, Crc32(typed.data(), typed.size()));
}

}  // namespace

std::string WritePng(const Image& img, const std::string& path) {
    std::vector<uint8_t> raw;
    for (int y = 0; y < img.height; ++y) {
        // Each row carries this extra byte, so raw holds height * (1 + 3 * width) bytes: 7 for a 2
        // by 1 image.
        raw.push_back(0);  // filter: none
        auto row = img.rgb.begin() + size_t(y) * img.width * 3;
        raw.insert(raw.end(), row, row + size_t(img.width) * 3);
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    // Adler-32 runs over the raw bytes, not the block headers. Reducing at each step keeps both
    // sums below 65521, so they fit the two 16-bit halves written after the blocks.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block's length has 16 bits, so 70000 bytes become blocks of 65535 and 4465. Testing
    // pos == 0 lets empty data still produce one final block.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n >= raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(uint8_t(n & 0xFF));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n & 0xFF));
        z.push_back(uint8_t((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
        if (last) break;
    }
    PutBE(z, (b << 16) | a);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    PutBE(ihdr, uint32_t(img.width));
    PutBE(ihdr, uint32_t(img.height));
    // Bit depth 8 and colour type 2 (RGB), then compression, filter and interlace methods, all
    // zero.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return path + ": cannot open for writing";
    f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    return f ? "" : path + ": write failed";
}

}  // namespace ardeno::cargen
