// Reading and writing the trained-pages file; see trained_pages.h for its layout.
#include "platform/backends/recogniser/trained_pages.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/backends/recogniser/page_cache.h"

namespace ardeno::recogniser {

namespace {

constexpr char kMagic[8] = {'A', 'R', 'D', 'T', 'R', 'N', 'D', '1'};
constexpr uint32_t kMaxPages = 100000;

// The length goes out as four bytes in the machine's own byte order, and TakeText reads it back
// the same way. Being length-prefixed, the text may hold any bytes, zeros included.
void PutText(std::string& out, const std::string& text) {
    const auto size = static_cast<uint32_t>(text.size());
    out.append(reinterpret_cast<const char*>(&size), sizeof size);
    out.append(text);
}

// The next length-prefixed piece of `data` at `pos`; nothing when the data ends early.
std::optional<std::string> TakeText(const std::string& data, size_t& pos) {
    uint32_t size = 0;
    // pos never passes the end of data, so this subtraction cannot wrap; comparing what is left
    // also avoids the overflow that pos + size could have with a huge stored length.
    if (data.size() - pos < sizeof size) return std::nullopt;
    std::memcpy(&size, data.data() + pos, sizeof size);
    pos += sizeof size;
    if (data.size() - pos < size) return std::nullopt;
    std::string text = data.substr(pos, size);
    pos += size;
    return text;
}

}  // namespace

// Failures are reported through error rather than thrown here, so a caller must look at error
// before using pages.
TrainedPagesRead ReadTrainedPages(const std::filesystem::path& file) {
    TrainedPagesRead read;
    const std::string where = file.string();
    const std::optional<std::string> data = ReadWholeFile(file);
    if (!data) {
        read.error = where + ": cannot read the trained pages";
        return read;
    }
    uint32_t count = 0;
    // The size test comes first: at least 12 bytes, 8 of magic and 4 of count, must exist before
    // either is read.
    if (data->size() < sizeof kMagic + sizeof count ||
        std::memcmp(data->data(), kMagic, sizeof kMagic) != 0) {
        read.error = where + ": not a trained-pages file";
        return read;
    }
    std::memcpy(&count, data->data() + sizeof kMagic, sizeof count);
    // Bounds the loop before any page is parsed. A file written from an empty list has a count of
    // 0 and is refused here.
    if (count == 0 || count > kMaxPages) {
        read.error = where + ": the trained-pages file holds no usable page count";
        return read;
    }
    size_t pos = sizeof kMagic + sizeof count;
    for (uint32_t i = 0; i < count; ++i) {
        const std::optional<std::string> name = TakeText(*data, pos);
        // A missing name leaves the record empty too, so one test covers both.
        const std::optional<std::string> record = name ? TakeText(*data, pos) : std::nullopt;
        if (!record) {
            read.error = where + ": the trained-pages file ends inside page " + std::to_string(i + 1);
            return read;
        }
        std::optional<PageTarget> page = ParsePage(*record);
        if (!page) {
            read.error =
                where + ": page " + *name +
                " is damaged or was trained by another build of the recogniser (train the pages again)";
            return read;
        }
        // The name stored beside the record is the one that counts, whatever ParsePage left there.
        page->name = *name;
        read.pages.push_back(std::move(*page));
    }
    // The pages must use up the data exactly; leftover bytes mean the count and the contents
    // disagree, so nothing is kept.
    if (pos != data->size()) {
        read.error = where + ": unexpected bytes after the last trained page";
        read.pages.clear();
    }
    return read;
}

// The order here must match ReadTrainedPages: magic, count, then name and record for each page.
// The file is built whole in memory and handed over in one write.
bool WriteTrainedPages(const std::filesystem::path& file, const std::vector<PageTarget>& pages) {
    std::string out(kMagic, sizeof kMagic);
    const auto count = static_cast<uint32_t>(pages.size());
    out.append(reinterpret_cast<const char*>(&count), sizeof count);
    for (const PageTarget& page : pages) {
        PutText(out, page.name);
        PutText(out, SerialisePage(page));
    }
    return WriteFileAtomically(file, out);
}

}  // namespace ardeno::recogniser
