// Trained-page records: a magic word, the layout version, the training fingerprint, then the page's
// sizes, points, descriptors, appearance and quality, and the count and content of its smeared
// looks the same way, little-endian as the machine writes them; and the cache files holding one
// record each.
#include "platform/backends/recogniser/page_cache.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace ardeno::recogniser {

namespace {

// Eight characters with no terminating zero, so it is copied and compared by explicit length, not
// as a C string.
constexpr char kMagic[8] = {'A', 'R', 'D', 'P', 'A', 'G', 'E', '1'};
constexpr uint32_t kLayoutVersion = 8;  // bump whenever the file layout changes
// ParsePage checks the stored count against this before sizing its vector, so a damaged count
// cannot ask for a huge allocation.
constexpr int32_t kMaxSmearedLooks = 64;

// Copies the value's bytes as they lie in memory. Callers cast sizes to int32_t so that the width
// written is the width ParseContent reads.
template <typename T>
void Put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// A cursor over a string it holds by reference, so the string must outlive it. A read that does
// not fit fails without moving the cursor or touching the output.
class Reader {
public:
    explicit Reader(const std::string& data) : data_(data) {}
    template <typename T>
    bool Get(T& value) {
        return Bytes(&value, sizeof(T));
    }
    bool Bytes(void* out, size_t size) {
        // Compares with what is left instead of adding size to pos_, which could wrap. pos_ never
        // passes the end, so the subtraction cannot wrap either.
        if (size > data_.size() - pos_) return false;
        std::memcpy(out, data_.data() + pos_, size);
        pos_ += size;
        return true;
    }
    bool AtEnd() const { return pos_ == data_.size(); }

private:
    const std::string& data_;
    size_t pos_ = 0;
};

}  // namespace

uint64_t TrainingFingerprint() {
    return ARDENO_TRAINING_FINGERPRINT;
}

uint64_t PageHash(const std::vector<uint8_t>& bytes, uint64_t training) {
    uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](uint8_t b) { h = (h ^ b) * 1099511628211ULL; };
    // Shifts feed the lowest byte first whatever the machine's byte order. With the layout version
    // mixed in next, a new trainer or layout gives the same page another file name.
    for (int shift = 0; shift < 64; shift += 8) mix(static_cast<uint8_t>(training >> shift));
    for (int shift = 0; shift < 32; shift += 8) mix(static_cast<uint8_t>(kLayoutVersion >> shift));
    for (uint8_t b : bytes) mix(b);
    return h;
}

std::filesystem::path DefaultCacheDir() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // An empty variable counts as unset; with HOME missing too, the path is relative to the
    // working directory.
    if (xdg && *xdg) return std::filesystem::path(xdg) / "ardeno-catalogue" / "pages";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".cache" / "ardeno-catalogue" / "pages";
}

std::filesystem::path CacheFile(const std::filesystem::path& dir, uint64_t hash) {
    char name[32];
    // Zero-padded to 16 digits, so names have equal length: hash 0x2a gives 000000000000002a.page,
    // 21 characters plus the terminator, within the buffer.
    std::snprintf(name, sizeof name, "%016llx.page", static_cast<unsigned long long>(hash));
    return dir / name;
}

namespace {

// One trained page's content after the record's header: sizes, points, descriptors, appearance
// and quality.
bool ParseContent(Reader& r, PageTarget& t) {
    int32_t workW = 0, workH = 0, count = 0, appW = 0, appH = 0;
    if (!r.Get(workW) || !r.Get(workH) || !r.Get(count) || !r.Get(appW) || !r.Get(appH)) return false;
    // Everything is checked before anything is allocated. The product is taken in 64 bits because
    // 50000 x 50000 would overflow an int and might slip under the limit; once it passes, the int
    // product below is in range.
    if (workW <= 0 || workH <= 0 || count < 0 || count > 100000 || appW <= 0 || appH <= 0 ||
        int64_t{appW} * appH > 100000)
        return false;
    t.workSize = cv::Size(workW, workH);
    t.points.resize(static_cast<size_t>(count));
    t.descriptors.create(count, 32, CV_8U);
    t.appearance.create(appH, appW, CV_32F);
    // The order must mirror PutContent. A failure part-way leaves t half filled, so the caller has
    // to discard it.
    return r.Bytes(t.points.data(), t.points.size() * sizeof(cv::Point2f)) &&
           r.Bytes(t.descriptors.data, static_cast<size_t>(count) * 32) &&
           r.Bytes(t.appearance.data, static_cast<size_t>(appW * appH) * sizeof(float)) &&
           r.Get(t.quality.keptPoints) && r.Get(t.quality.coverage) && r.Get(t.quality.repeatability);
}

void PutContent(std::string& out, const PageTarget& t) {
    Put(out, static_cast<int32_t>(t.workSize.width));
    Put(out, static_cast<int32_t>(t.workSize.height));
    Put(out, static_cast<int32_t>(t.points.size()));
    Put(out, static_cast<int32_t>(t.appearance.cols));
    Put(out, static_cast<int32_t>(t.appearance.rows));
    out.append(reinterpret_cast<const char*>(t.points.data()), t.points.size() * sizeof(cv::Point2f));
    // A matrix that is a view into a larger one has gaps between its rows; cloning packs them so
    // that one append covers all.
    cv::Mat descriptors = t.descriptors.isContinuous() ? t.descriptors : t.descriptors.clone();
    // The length comes from the point count, so there must be one 32-byte descriptor row per
    // point.
    out.append(reinterpret_cast<const char*>(descriptors.data), t.points.size() * 32);
    cv::Mat appearance = t.appearance.isContinuous() ? t.appearance : t.appearance.clone();
    out.append(reinterpret_cast<const char*>(appearance.data), appearance.total() * sizeof(float));
    // Distinctness is not stored: it depends on the other pages, and IndexPages measures it
    // afresh.
    Put(out, t.quality.keptPoints);
    Put(out, t.quality.coverage);
    Put(out, t.quality.repeatability);
}

}  // namespace

std::optional<PageTarget> ParsePage(const std::string& data) {
    Reader r(data);
    char magic[8];
    uint32_t version = 0;
    uint64_t training = 0;
    PageTarget t;
    if (!r.Bytes(magic, 8) || std::memcmp(magic, kMagic, 8) != 0 || !r.Get(version) ||
        version != kLayoutVersion || !r.Get(training) || training != TrainingFingerprint())
        return std::nullopt;
    int32_t looks = 0;
    if (!ParseContent(r, t) || !r.Get(looks) || looks < 0 || looks > kMaxSmearedLooks) return std::nullopt;
    t.smeared.resize(static_cast<size_t>(looks));
    for (PageTarget& look : t.smeared) {
        // A look is in the page's working pixels; one of another size would misplace the page.
        if (!ParseContent(r, look) || look.workSize != t.workSize) return std::nullopt;
    }
    // Leftover bytes mean the record is not what SerialisePage wrote, so it is refused even though
    // all fields parsed.
    if (!r.AtEnd()) return std::nullopt;
    return t;
}

std::string SerialisePage(const PageTarget& t) {
    std::string out(kMagic, 8);
    Put(out, kLayoutVersion);
    Put(out, TrainingFingerprint());
    PutContent(out, t);
    Put(out, static_cast<int32_t>(t.smeared.size()));
    // Looks are written one level deep: any smeared looks of a look itself are dropped.
    for (const PageTarget& look : t.smeared) PutContent(out, look);
    return out;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty string, not nullopt; ParsePage then refuses it at the magic
    // word.
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
}

bool WriteFileAtomically(const std::filesystem::path& file, const std::string& out) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Placed beside the target so that the rename stays within one file system. The process id and
    // the argument's address keep simultaneous writers off each other's temporary file.
    const std::filesystem::path temporary = file.string() + ".tmp" + std::to_string(::getpid()) + "_" +
                                            std::to_string(reinterpret_cast<uintptr_t>(&out));
    {
        // The stream lives in its own scope so that it is closed, and its buffer flushed, before
        // the rename.
        std::ofstream o(temporary, std::ios::binary | std::ios::trunc);
        if (!o || !o.write(out.data(), static_cast<std::streamsize>(out.size()))) {
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (!ec) return true;
    std::error_code ignored;  // the rename's failure is what counts, not the clean-up's
    std::filesystem::remove(temporary, ignored);
    return false;
}

// A missing file and a refused record both give nullopt, so the caller cannot tell them apart.
std::optional<PageTarget> ReadCachedPage(const std::filesystem::path& file) {
    const std::optional<std::string> data = ReadWholeFile(file);
    return data ? ParsePage(*data) : std::nullopt;
}

bool WriteCachedPage(const std::filesystem::path& file, const PageTarget& target) {
    return WriteFileAtomically(file, SerialisePage(target));
}

}  // namespace ardeno::recogniser
