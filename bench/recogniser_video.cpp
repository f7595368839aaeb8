// Video benchmark of the page recogniser: generated clips (approach, hold still, tilt sweep to 60
// degrees, fast pan, hand occlusion, leave and return, change of light) per page. Reports the share
// of in-view frames (at least half the page inside the frame, from its true corners) found after
// the first detection, frames to first detection, jitter of the still page, time per 640x480 frame
// (one core), and the same clip through a naive peer measured in the same run: ORB + brute-force
// matcher against each page in turn + RANSAC, every frame. Then hard starts: clips that open with
// the page far (8 % of the frame) or steep (62 degrees) under a hand's tremor, and the frames each
// takes to its first detection.
// Usage: recogniser_video [--pages N] [--baseline-pages N] [--starts N]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include "recogniser_bench_support.h"

using namespace ardeno;
using namespace ardeno::bench;

namespace {

struct ClipFrame {
    PageViewSpec spec;
    bool still;  // part of the hold-still segment
};

// Share of the page's area inside the frame, from its true corners.
double VisibleShare(const PageCorners& corners, int width, int height) {
    std::vector<cv::Point2f> page,
        frame{{0, 0},
              {static_cast<float>(width), 0},
              {static_cast<float>(width), static_cast<float>(height)},
              {0, static_cast<float>(height)}},
        inside;
    for (const Point2& c : corners) page.emplace_back(static_cast<float>(c.x), static_cast<float>(c.y));
    const double area = cv::contourArea(page);
    if (area <= 0) return 0;
    return std::max(0.0f, cv::intersectConvexConvex(page, frame, inside)) / area;
}

std::vector<ClipFrame> MakeClip(uint64_t seed) {
    std::vector<ClipFrame> clip;
    auto add = [&](PageViewSpec s, bool still = false) {
        s.seed = seed;
        s.background = ViewBackground::Desk;
        s.noiseSigma = 2.0;
        clip.push_back({s, still});
    };
    PageViewSpec base;
    base.tiltDegrees = 10;
    base.tiltAxisDegrees = 15;
    base.heightShare = 0.85;
    for (int f = 0; f < 45; ++f) {  // approach
        PageViewSpec s = base;
        s.heightShare = 0.35 + 0.5 * f / 44.0;
        add(s);
    }
    for (int f = 0; f < 60; ++f) add(base, true);  // hold still
    for (int f = 0; f < 90; ++f) {                 // tilt sweep to 60 degrees and back
        PageViewSpec s = base;
        s.tiltDegrees = 10 + 50 * std::sin(f / 89.0 * 3.14159265);
        add(s);
    }
    for (int f = 0; f < 45; ++f) {  // fast pan, about 20 pixels per frame
        PageViewSpec s = base;
        s.shiftX = 0.2 * std::sin(f / 44.0 * 2 * 3.14159265);
        s.blurSigma = 0.8;
        add(s);
    }
    for (int f = 0; f < 40; ++f) {  // a hand moves over the page and away
        PageViewSpec s = base;
        s.handCover = 0.45 * std::sin(f / 39.0 * 3.14159265);
        add(s);
    }
    for (int f = 0; f < 60; ++f) {  // leave the view to the right and come back
        PageViewSpec s = base;
        s.shiftX = 1.3 * std::sin(f / 59.0 * 3.14159265);
        add(s);
    }
    for (int f = 0; f < 60; ++f) {  // the light changes
        PageViewSpec s = base;
        s.gain = 1.0 - 0.5 * std::sin(f / 59.0 * 3.14159265);
        s.gamma = 1.0 + 0.4 * std::sin(f / 59.0 * 2 * 3.14159265);
        add(s);
    }
    return clip;
}

// A hard start: the page held far or steep from the first frame, trembling a little, then brought
// closer and square on over the second half.
std::vector<PageViewSpec> MakeStart(bool far, uint64_t seed) {
    std::vector<PageViewSpec> clip;
    cv::RNG random(seed);
    PageViewSpec base;
    base.seed = seed;
    base.background = static_cast<ViewBackground>(seed % 3);
    base.noiseSigma = 2.0;
    base.tiltAxisDegrees = random.uniform(0.0, 360.0);
    base.rollDegrees = random.uniform(-20.0, 20.0);
    // Far: 8 % of a 640x480 frame's area for an upright page of the catalogue's shape.
    base.heightShare = far ? std::sqrt(0.08 * 640.0 / 480.0 / (1240.0 / 1754.0)) : 0.85;
    base.tiltDegrees = far ? 10 : 62;
    for (int f = 0; f < 60; ++f) {
        PageViewSpec s = base;
        const double settle = f < 30 ? 0.0 : (f - 30) / 29.0;
        s.heightShare = base.heightShare + (0.8 - base.heightShare) * settle * far;
        s.tiltDegrees = base.tiltDegrees - (far ? 0.0 : 40.0 * settle);
        s.shiftX = 0.004 * std::sin(f * 1.7) + random.uniform(-0.002, 0.002);
        s.shiftY = 0.004 * std::cos(f * 1.3) + random.uniform(-0.002, 0.002);
        s.rollDegrees = base.rollDegrees + 0.4 * std::sin(f * 0.9);
        clip.push_back(s);
    }
    return clip;
}

// The naive peer: ORB features of every page, and per frame a brute-force match against each page.
class NaiveMatcher {
public:
    explicit NaiveMatcher(const std::vector<OwnedImage>& pages) : orb_(cv::ORB::create(1000)) {
        for (const OwnedImage& p : pages) {
            cv::Mat bgr(p.height, p.width, CV_8UC3, const_cast<uint8_t*>(p.pixels.data())), grey, work;
            cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
            cv::resize(grey, work, cv::Size(grey.cols * 640 / grey.rows, 640), 0, 0, cv::INTER_AREA);
            Page page;
            orb_->detectAndCompute(work, cv::noArray(), page.keypoints, page.descriptors);
            pages_.push_back(std::move(page));
        }
    }
    int Detect(const OwnedImage& frame) {
        cv::Mat bgr(frame.height, frame.width, CV_8UC3, const_cast<uint8_t*>(frame.pixels.data())), grey;
        cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
        std::vector<cv::KeyPoint> keypoints;
        cv::Mat descriptors;
        orb_->detectAndCompute(grey, cv::noArray(), keypoints, descriptors);
        int best = -1, bestInliers = 14;
        if (descriptors.empty()) return -1;
        for (size_t p = 0; p < pages_.size(); ++p) {
            std::vector<std::vector<cv::DMatch>> knn;
            matcher_.knnMatch(descriptors, pages_[p].descriptors, knn, 2);
            std::vector<cv::Point2f> from, to;
            for (const auto& m : knn)
                if (m.size() == 2 && m[0].distance < 0.8f * m[1].distance) {
                    from.push_back(pages_[p].keypoints[static_cast<size_t>(m[0].trainIdx)].pt);
                    to.push_back(keypoints[static_cast<size_t>(m[0].queryIdx)].pt);
                }
            if (from.size() < 15) continue;
            std::vector<uint8_t> mask;
            if (cv::findHomography(from, to, cv::RANSAC, 5.0, mask).empty()) continue;
            const int inliers = cv::countNonZero(mask);
            if (inliers > bestInliers) best = static_cast<int>(p), bestInliers = inliers;
        }
        return best;
    }

private:
    struct Page {
        std::vector<cv::KeyPoint> keypoints;
        cv::Mat descriptors;
    };
    cv::Ptr<cv::ORB> orb_;
    cv::BFMatcher matcher_{cv::NORM_HAMMING};
    std::vector<Page> pages_;
};

}  // namespace

int main(int argc, char** argv) {
    cv::setNumThreads(1);
    const LoadedPages pages = LoadCataloguePages();
    const int clipPages =
        static_cast<int>(std::min<long long>(IntArg(argc, argv, "--pages", 4), pages.files.size()));
    const int baselinePages = static_cast<int>(IntArg(argc, argv, "--baseline-pages", 1));
    const int starts = static_cast<int>(IntArg(argc, argv, "--starts", 4));
    auto recogniser = MakeRecogniser(pages.files);
    NaiveMatcher naive(pages.images);

    long inView = 0, heldAfterFirst = 0, outOfViewReported = 0, wrongPage = 0, gone = 0;
    std::vector<double> framesToFirst, jitter, times, naiveTimes, oursOnBaselineClips;
    long naiveInView = 0, naiveFound = 0, oursFoundOnBaseline = 0, oursInViewOnBaseline = 0;
    for (int c = 0; c < clipPages; ++c) {
        const size_t page = static_cast<size_t>(c * 3) % pages.files.size();
        const std::vector<ClipFrame> clip = MakeClip(500 + static_cast<uint64_t>(c));
        recogniser->Reset();
        int first = -1;
        std::vector<PageCorners> stillCorners;
        for (size_t f = 0; f < clip.size(); ++f) {
            const PageView view = RenderPageView(pages.images[page], clip[f].spec);
            // In view: at least half the page inside the frame, the share the recogniser needs to
            // check the page's look. Gone: none of it inside. Frames in between count for neither.
            const double visible = VisibleShare(view.corners, clip[f].spec.width, clip[f].spec.height);
            const bool pageInView = visible >= 0.5, pageGone = visible <= 0.0;
            gone += pageGone;
            Stopwatch watch;
            const TrackedFrame result = recogniser->Track(view.image.View(), static_cast<double>(f) / 30.0);
            times.push_back(watch.Ms());
            bool found = false;
            for (const PageSighting& s : result.pages) {
                if (s.pageId == static_cast<int>(page))
                    found = true;
                else
                    ++wrongPage;
            }
            if (found && first < 0) first = static_cast<int>(f);
            if (pageInView && first >= 0) {
                ++inView;
                heldAfterFirst += found;
            }
            if (pageGone && found) ++outOfViewReported;
            if (clip[f].still && found) stillCorners.push_back(result.pages[0].corners);
            if (c < baselinePages && pageInView) {
                Stopwatch naiveWatch;
                const int naivePage = naive.Detect(view.image);
                naiveTimes.push_back(naiveWatch.Ms());
                ++naiveInView;
                naiveFound += naivePage == static_cast<int>(page);
                ++oursInViewOnBaseline;
                oursFoundOnBaseline += found;
            }
        }
        framesToFirst.push_back(first < 0 ? 1e9 : first + 1);
        // Jitter: RMS distance of the corners from their mean over the hold-still segment.
        if (!stillCorners.empty()) {
            double sum = 0;
            for (size_t k = 0; k < 4; ++k) {
                double mx = 0, my = 0;
                for (const auto& q : stillCorners) mx += q[k].x, my += q[k].y;
                mx /= static_cast<double>(stillCorners.size());
                my /= static_cast<double>(stillCorners.size());
                for (const auto& q : stillCorners)
                    sum += (q[k].x - mx) * (q[k].x - mx) + (q[k].y - my) * (q[k].y - my);
            }
            jitter.push_back(std::sqrt(sum / (4.0 * static_cast<double>(stillCorners.size()))));
        }
    }
    std::vector<double> farStarts, steepStarts;
    for (int c = 0; c < 2 * starts; ++c) {
        const bool far = c % 2 == 0;
        const size_t page = static_cast<size_t>(c * 5 + 1) % pages.files.size();
        const std::vector<PageViewSpec> clip = MakeStart(far, 900 + static_cast<uint64_t>(c));
        recogniser->Reset();
        int first = -1;
        for (size_t f = 0; f < clip.size() && first < 0; ++f) {
            const PageView view = RenderPageView(pages.images[page], clip[f]);
            for (const PageSighting& s :
                 recogniser->Track(view.image.View(), static_cast<double>(f) / 30.0).pages)
                if (s.pageId == static_cast<int>(page)) first = static_cast<int>(f);
        }
        (far ? farStarts : steepStarts).push_back(first < 0 ? 1e9 : first + 1);
    }
    const Stats t = Summarise(times), n = Summarise(naiveTimes), first = Summarise(framesToFirst),
                j = Summarise(jitter);
    const double ours =
        100.0 * static_cast<double>(heldAfterFirst) / static_cast<double>(std::max(1L, inView));
    std::printf("page recogniser, video (%d clips of %zu frames, 640x480, one core)\n", clipPages,
                MakeClip(0).size());
    std::printf("%-44s %12s %10s\n", "measure", "value", "goal");
    std::printf("%-44s %11.2f%% %10s\n", "in-view frames found after first detection", ours, ">= 99%");
    std::printf("%-44s %12.1f %10s\n", "frames to first detection (worst clip)", first.max, "<= 10");
    std::printf("%-44s %12.3f %10s\n", "jitter of the still page, RMS px (worst)", j.max, "< 0.5");
    std::printf("%-44s %12ld %10s\n", "in-view frames after first detection", inView, "");
    std::printf("%-44s %12ld %10s\n", "frames with no part of the page in view", gone, "");
    std::printf("%-44s %12ld %10s\n", "  of them reported found (lost takes 3)", outOfViewReported, "");
    std::printf("%-44s %12ld %10s\n", "wrong pages reported", wrongPage, "0");
    std::printf("%-44s %12.2f %10s\n", "ms per frame, mean", t.mean, "<= 8");
    std::printf("%-44s %12.2f %10s\n", "ms per frame, p95", t.p95, "<= 12");
    std::printf("%-44s %12.2f %10s\n", "ms per frame, max", t.max, "");
    std::printf("%-44s %12.2f %10s\n", "naive peer: ms per frame, mean", n.mean, "");
    std::printf("%-44s %11.2f%% %10s\n", "naive peer: in-view frames found",
                100.0 * static_cast<double>(naiveFound) / static_cast<double>(std::max(1L, naiveInView)), "");
    std::printf("%-44s %11.2f%% %10s\n", "ours on the same frames",
                100.0 * static_cast<double>(oursFoundOnBaseline) /
                    static_cast<double>(std::max(1L, oursInViewOnBaseline)),
                "");
    auto startLine = [](const char* what, const std::vector<double>& frames) {
        std::string list;
        for (double f : frames)
            list += (list.empty() ? "" : " ") +
                    (f > 1e8 ? std::string("never") : std::to_string(static_cast<int>(f)));
        std::printf("%-44s %12s %10s\n", what, list.c_str(), "<= 10");
    };
    startLine("frames to first detection, far start (60)", farStarts);
    startLine("frames to first detection, steep start (60)", steepStarts);
    std::printf("%-44s %11.1fx %10s\n", "speed-up over the naive peer (mean time)",
                n.mean / std::max(1e-9, t.mean), ">= 3x");
    return 0;
}
