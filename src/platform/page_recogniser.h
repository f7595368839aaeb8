// The page recogniser: finds printed catalogue pages (image targets) in camera frames, follows them
// from frame to frame and reports each page found or lost with its four corners and its pose.
// Used by the camera tracker of the AR mode, by the ardeno-scan command line, the tests and the
// benchmarks. A page is reported only where its geometry is sound and the rectified frame looks
// like the page; failures are returned as values with a clear message, never thrown.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/camera_image.h"

namespace ardeno {

// Corners of a page in frame pixels, in the order top-left, top-right, bottom-right, bottom-left
// of the printed page.
using PageCorners = std::array<Point2, 4>;

// A pinhole camera without distortion, in pixels.
struct CameraIntrinsics {
    double fx = 0.0, fy = 0.0, cx = 0.0, cy = 0.0;

    // Square pixels, principal point at the image centre, the given horizontal field of view.
    static CameraIntrinsics FromFieldOfView(int width, int height, double horizontalFovDegrees);
};

// The page's pose in the camera frame (x right, y down, z forward, millimetres). Page frame: in the
// plane of the page's corners, origin where the middle of the page's surface is seen (the page
// centre, unless the paper is bent), x along the top edge to the right, y down the page, z into
// the page.
// A camera point is rotation * pagePoint + translation; rotation is row-major.
struct PagePose {
    std::array<double, 9> rotation{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::array<double, 3> translationMm{0, 0, 0};
};

struct PageSighting {
    int pageId = -1;
    std::string name;       // the page file's name without extension, e.g. "Tamo"
    PageCorners corners{};  // smoothed while tracking
    // Where the middle of the page's surface is seen, in frame pixels: for a bent page its bulge,
    // off the middle of the corners. The pose's origin and the car stand there.
    Point2 centre{};
    PagePose pose;
    double appearance = 0;  // normalised correlation of the rectified frame with the page, -1..1
    int support = 0;        // inlier points behind the estimate
};

enum class PageEventKind { Found, Lost };

struct PageEvent {
    PageEventKind kind = PageEventKind::Found;
    int pageId = -1;
    std::string name;
};

struct TrackedFrame {
    std::vector<PageSighting> pages;  // every page currently held found, by page id
    std::vector<PageEvent> events;    // found/lost changes in this frame
};

// How recognisable a page is, computed when the database is built; the page generator prints it.
struct PageQuality {
    int keptPoints = 0;        // repeatable points kept for matching
    double coverage = 0;       // share of an 8x8 grid over the page holding at least one of them
    double distinctness = 0;   // share of them whose nearest point of another page is far away
    double repeatability = 0;  // mean share of synthetic views in which a kept point was found
    double Score() const;      // 0..100, higher is better
};

struct PageFile {
    std::string name;
    std::filesystem::path path;
};

struct PageRecogniserOptions {
    // Where trained pages are cached, one file per page keyed by a hash of its bytes. Empty: the
    // folder "ardeno-catalogue/pages" under $XDG_CACHE_HOME (~/.cache when unset).
    std::filesystem::path cacheDir;
    double pageWidthMm = 210.0;  // A4 portrait
    double pageHeightMm = 297.0;
    // Camera model used for poses when no intrinsics are set: this horizontal field of view.
    double horizontalFovDegrees = 60.0;
    int buildThreads = 0;  // threads for training pages; 0: up to 6
};

class PageRecogniser;
namespace recogniser {
struct PageDatabase;
}

struct PageRecogniserLoad {
    std::unique_ptr<PageRecogniser> recogniser;  // set on success
    std::string error;                           // one line naming the file, when it failed
    std::string warning;  // a fault that did not stop loading (the cache could not be written)
    // One line per page file left out (unreadable, not an image), naming it; the others load.
    std::vector<std::string> skipped;
    explicit operator bool() const { return recogniser != nullptr; }
};

class PageRecogniser {
public:
    // Every *.png of the folder, sorted by name; the file name without extension names the page.
    static PageRecogniserLoad FromFolder(const std::filesystem::path& folder,
                                         const PageRecogniserOptions& options = {});
    static PageRecogniserLoad FromFiles(const std::vector<PageFile>& pages,
                                        const PageRecogniserOptions& options = {});
    // Pages trained beforehand and written by WriteTrainedPages (no training, no page files): how
    // a build without the trainer gets its pages. Refused when they were trained by another build.
    static PageRecogniserLoad FromTrainedPages(const std::filesystem::path& file,
                                               const PageRecogniserOptions& options = {});
    ~PageRecogniser();
    PageRecogniser(const PageRecogniser&) = delete;
    PageRecogniser& operator=(const PageRecogniser&) = delete;

    int PageCount() const;
    const std::string& PageName(int pageId) const;
    PageQuality Quality(int pageId) const;
    // Every page as trained, with its name, in one file; false when the file cannot be written.
    bool WriteTrainedPages(const std::filesystem::path& file) const;

    // Pages in one image on its own: no tracking state is read or changed, nothing is smoothed.
    std::vector<PageSighting> Detect(const ImageView& frame);

    // One frame of a sequence (video, camera, folder of frames): detection, tracking between
    // detections, found/lost hysteresis and pose smoothing. timeSeconds increases frame by frame.
    TrackedFrame Track(const ImageView& frame, double timeSeconds);
    // Forgets every tracked page (a new sequence starts); no lost events are produced.
    void Reset();

    // Camera model for poses; by default one is derived from the frame size and the field of view.
    void SetCameraIntrinsics(const CameraIntrinsics& intrinsics);

    struct Impl;

private:
    explicit PageRecogniser(std::unique_ptr<Impl> impl);
    static std::unique_ptr<PageRecogniser> Wrap(std::unique_ptr<recogniser::PageDatabase> db,
                                                const PageRecogniserOptions& options);
    std::unique_ptr<Impl> impl_;
};

}  // namespace ardeno
