// Page training on synthetic views: every candidate point of the page counts the views in which
// a frame feature lands on it with a close descriptor; the most repeatable, spread over the page
// and not duplicated across pyramid levels, are kept with the bitwise majority of their matches.
#include "platform/backends/recogniser/page_training.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include <opencv2/imgproc.hpp>

#include "platform/backends/recogniser/backgrounds.h"
#include "platform/backends/recogniser/grid_orb.h"
#include "platform/backends/recogniser/hamming.h"
#include "platform/backends/recogniser/smeared_training.h"
#include "platform/backends/recogniser/view_geometry.h"

namespace ardeno::recogniser {

namespace {

constexpr int kViews = 48;
constexpr int kKeep = 360;
constexpr int kMinHits = 3;
constexpr int kCoverageGrid = 8;
constexpr float kLandRadius = 3.0f;
constexpr int kMatchDistance = 64;
const cv::Size kViewSize(640, 480);

// Candidate points of the page bucketed by position, for the "which point did this land on" look-up.
class PointGrid {
public:
    // Stores indices into the given points, not copies, so results must be looked up in the same
    // list.
    PointGrid(const std::vector<cv::KeyPoint>& points, cv::Size size)
        : cols_(size.width / kCell + 1), rows_(size.height / kCell + 1) {
        cells_.resize(static_cast<size_t>(cols_ * rows_));
        for (size_t i = 0; i < points.size(); ++i) cells_[Cell(points[i].pt)].push_back(static_cast<int>(i));
    }
    // Visits the points of the cell and its eight neighbours without checking distance; the caller
    // does that. Cells are 8 pixels wide and the landing radius is 3, so no point within the
    // radius is missed. Cells beyond the grid are skipped, as a feature of the background can map
    // to a place off the page.
    template <typename Visit>
    void Near(cv::Point2f p, Visit visit) const {
        const int cx = static_cast<int>(p.x) / kCell, cy = static_cast<int>(p.y) / kCell;
        for (int y = cy - 1; y <= cy + 1; ++y)
            for (int x = cx - 1; x <= cx + 1; ++x)
                if (x >= 0 && y >= 0 && x < cols_ && y < rows_)
                    for (int i : cells_[static_cast<size_t>(y * cols_ + x)]) visit(i);
    }

private:
    static constexpr int kCell = 8;
    // Clamped so that a point on the very edge still gets a valid cell.
    size_t Cell(cv::Point2f p) const {
        const int x = std::clamp(static_cast<int>(p.x) / kCell, 0, cols_ - 1);
        const int y = std::clamp(static_cast<int>(p.y) / kCell, 0, rows_ - 1);
        return static_cast<size_t>(y * cols_ + x);
    }
    int cols_, rows_;
    std::vector<std::vector<int>> cells_;
};

// Makes one synthetic camera frame: background, page, blur, perhaps shake, noise, then exposure.
// All chance comes from the one generator, so an added, removed or reordered draw changes this
// view and those after it.
cv::Mat RenderView(const cv::Mat& work, const cv::Matx33d& h, cv::RNG& random) {
    const auto kind = static_cast<BackgroundKind>(random.uniform(0, static_cast<int>(BackgroundKind::Count)));
    cv::Mat frame = MakeBackground(kViewSize, kind, random);
    cv::cvtColor(frame, frame, cv::COLOR_BGR2GRAY);
    WarpPageInto(work, h, frame);
    const double blur = random.uniform(0.0, 1.4);
    // Draws up to 0.3 leave the view sharp, about a fifth of them.
    if (blur > 0.3) cv::GaussianBlur(frame, frame, cv::Size(0, 0), blur);
    // A third of the views shaken: a hand-held camera smears the page along a line, and points
    // whose descriptors survive it are the ones that find a page in a moving frame.
    if (random.uniform(0.0, 1.0) < 1.0 / 3) {
        const double length = random.uniform(3.0, 12.0);
        const double angle = random.uniform(0.0, CV_PI);
        Smear(frame, length, angle);
    }
    // Signed 16-bit values let the noise go below 0 or above 255 without clipping; the final
    // conversion clips once, after gain and offset. A white 255 with gain 1.2 and offset 20 comes
    // to 326 and is stored as 255.
    cv::Mat noise(frame.size(), CV_16S);
    random.fill(noise, cv::RNG::NORMAL, 0, random.uniform(1.0, 6.0));
    cv::Mat noisy;
    frame.convertTo(noisy, CV_16S);
    noisy += noise;
    // One draw per statement: the order of draws inside one call's arguments is unspecified.
    const double gain = random.uniform(0.6, 1.2);
    const double offset = random.uniform(-20, 20);
    noisy.convertTo(frame, CV_8U, gain, offset);
    return frame;
}

}  // namespace

// Works in place and needs a signed or floating-point image, since the difference goes below zero
// wherever a pixel is darker than its surroundings. The replicated border keeps the edges from
// being compared with made-up pixels.
void RemoveBroadShading(cv::Mat& image) {
    cv::Mat broad;
    cv::GaussianBlur(image, broad, cv::Size(0, 0), 3.0, 3.0, cv::BORDER_REPLICATE);
    image -= broad;
}

// Zero mean and unit norm make the product of two such copies a correlation, which does not change
// with brightness or contrast. A page of 1000 by 1414 becomes 48 by 68.
cv::Mat AppearanceOf(const cv::Mat& pageGrey) {
    const int height =
        std::max(1, cvRound(kAppearanceWidth * static_cast<double>(pageGrey.rows) / pageGrey.cols));
    cv::Mat small, out;
    cv::resize(pageGrey, small, cv::Size(kAppearanceWidth, height), 0, 0, cv::INTER_AREA);
    small.convertTo(out, CV_32F);
    RemoveBroadShading(out);
    out -= cv::mean(out)[0];
    const double norm = cv::norm(out);
    // A blank page has almost no norm; it is left near zero rather than having rounding noise
    // blown up to full strength.
    if (norm > 1e-6) out /= norm;
    return out;
}

// Training is repeatable: the views depend only on the page's name and size. The image must not be
// empty, as its sides are divided by. Distinctness and the smeared looks are not filled in here.
PageTarget TrainPage(const cv::Mat& pageGrey, const std::string& name) {
    PageTarget target;
    target.name = name;
    // A page of 1000 by 1414 is trained at 453 by 640.
    const int width = std::max(1, cvRound(kWorkHeight * static_cast<double>(pageGrey.cols) / pageGrey.rows));
    target.workSize = cv::Size(width, kWorkHeight);
    cv::Mat work;
    cv::resize(pageGrey, work, target.workSize, 0, 0, cv::INTER_AREA);
    target.appearance = AppearanceOf(pageGrey);

    GridOrbSettings baseSettings;
    baseSettings.maxFeatures = 3000;
    baseSettings.cellSize = 24;
    const Features base = GridOrbExtractor(baseSettings).Extract(work);
    const int n = static_cast<int>(base.keypoints.size());
    // A page without features comes back with its name, size and appearance but no points;
    // Reanchor checks for such pages.
    if (n == 0) return target;
    const PointGrid grid(base.keypoints, target.workSize);

    // For each candidate, the number of views that found it again and, per descriptor bit, how
    // many of those matches had the bit set.
    std::vector<int> hits(static_cast<size_t>(n), 0);
    std::vector<std::array<int, 256>> ones(static_cast<size_t>(n));
    for (auto& o : ones) o.fill(0);
    const GridOrbExtractor frameExtractor;
    uint64_t seed = 1469598103934665603ULL;
    // The cast comes first because plain char is signed on some platforms, which would give names
    // with non-ASCII letters another seed there.
    for (char c : name) seed = (seed ^ static_cast<uint8_t>(c)) * 1099511628211ULL;
    cv::RNG random(seed);
    for (int v = 0; v < kViews; ++v) {
        ViewParams params;
        params.tiltDegrees = random.uniform(0.0, 72.0);
        params.tiltAxisDegrees = random.uniform(0.0, 360.0);
        params.rollDegrees = random.uniform(-45.0, 45.0);
        params.heightShare = random.uniform(0.3, 1.4);
        params.shiftX = random.uniform(-0.15, 0.15);
        params.shiftY = random.uniform(-0.15, 0.15);
        const cv::Matx33d h = PageToFrameHomography(target.workSize, kViewSize, params);
        const Features seen = frameExtractor.Extract(RenderView(work, h, random));
        if (seen.keypoints.empty()) continue;
        std::vector<cv::Point2f> at, back;
        for (const auto& kp : seen.keypoints) at.push_back(kp.pt);
        // The homography leads from page to frame, so its inverse brings the seen features back to
        // where the candidates are.
        cv::perspectiveTransform(at, back, h.inv());
        std::vector<char> hitThisView(static_cast<size_t>(n), 0);
        for (size_t i = 0; i < back.size(); ++i) {
            const uint8_t* d = seen.descriptors.ptr<uint8_t>(static_cast<int>(i));
            // Starts one above the limit, so a distance of 64 is still accepted and 65 is not.
            int best = kMatchDistance + 1, bestIndex = -1;
            grid.Near(back[i], [&](int j) {
                const cv::Point2f delta = base.keypoints[static_cast<size_t>(j)].pt - back[i];
                if (delta.dot(delta) > kLandRadius * kLandRadius) return;
                const int distance = HammingDistance(d, base.descriptors.ptr<uint8_t>(j));
                if (distance < best) best = distance, bestIndex = j;
            });
            // A candidate counts once per view, however many features land on it, so hits cannot
            // exceed the number of views.
            if (bestIndex < 0 || hitThisView[static_cast<size_t>(bestIndex)]) continue;
            hitThisView[static_cast<size_t>(bestIndex)] = 1;
            ++hits[static_cast<size_t>(bestIndex)];
            auto& count = ones[static_cast<size_t>(bestIndex)];
            for (int bit = 0; bit < 256; ++bit)
                count[static_cast<size_t>(bit)] += (d[bit >> 3] >> (bit & 7)) & 1;
        }
    }

    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Stable, so candidates with equal hits keep the extractor's order and the choice is the same
    // on each run.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return hits[static_cast<size_t>(a)] > hits[static_cast<size_t>(b)];
    });
    // About three times an even share: 1080 / 64 + 1 gives 17 points per cell, where an even
    // spread of 360 would give between 5 and 6. Busy areas may hold more, but not all.
    const int cellCap = (kKeep * 3) / (kCoverageGrid * kCoverageGrid) + 1;
    std::vector<int> perCell(kCoverageGrid * kCoverageGrid, 0);
    auto cellOf = [&](cv::Point2f p) {
        const int cx =
            std::clamp(static_cast<int>(p.x * kCoverageGrid / target.workSize.width), 0, kCoverageGrid - 1);
        const int cy =
            std::clamp(static_cast<int>(p.y * kCoverageGrid / target.workSize.height), 0, kCoverageGrid - 1);
        return cy * kCoverageGrid + cx;
    };
    std::vector<int> kept;
    double repeat = 0;
    for (int i : order) {
        // The order is by falling hits, so once one candidate has too few, the rest have too.
        if (static_cast<int>(kept.size()) >= kKeep || hits[static_cast<size_t>(i)] < kMinHits) break;
        const cv::Point2f p = base.keypoints[static_cast<size_t>(i)].pt;
        const int cell = cellOf(p);
        if (perCell[static_cast<size_t>(cell)] >= cellCap) continue;
        // The same corner found on another pyramid level only blurs the ratio test: keep one.
        const bool duplicate = std::any_of(kept.begin(), kept.end(), [&](int j) {
            // The distance is squared: under 3 pixels apart and fewer than 48 differing bits.
            const cv::Point2f d = base.keypoints[static_cast<size_t>(j)].pt - p;
            return d.dot(d) < 9.0f &&
                   HammingDistance(base.descriptors.ptr<uint8_t>(i), base.descriptors.ptr<uint8_t>(j)) < 48;
        });
        if (duplicate) continue;
        ++perCell[static_cast<size_t>(cell)];
        kept.push_back(i);
        repeat += static_cast<double>(hits[static_cast<size_t>(i)]) / kViews;
    }

    target.descriptors.create(static_cast<int>(kept.size()), kDescriptorBytes, CV_8U);
    for (size_t k = 0; k < kept.size(); ++k) {
        const int i = kept[k];
        target.points.push_back(base.keypoints[static_cast<size_t>(i)].pt);
        const uint8_t* original = base.descriptors.ptr<uint8_t>(i);
        uint8_t* out = target.descriptors.ptr<uint8_t>(static_cast<int>(k));
        const auto& count = ones[static_cast<size_t>(i)];
        // The page's own descriptor votes along with the matches and decides a tie. With 3 matches
        // there are 4 votes: a bit set in two matches becomes 1 if the original has it (3 of 4),
        // and 0 if not (2 of 4, a tie).
        const int votes = hits[static_cast<size_t>(i)] + 1;
        for (int byte = 0; byte < kDescriptorBytes; ++byte) {
            uint8_t value = 0;
            for (int b = 0; b < 8; ++b) {
                const int bit = byte * 8 + b;
                const int set = count[static_cast<size_t>(bit)] + ((original[byte] >> b) & 1);
                if (2 * set > votes || (2 * set == votes && ((original[byte] >> b) & 1)))
                    value |= static_cast<uint8_t>(1u << b);
            }
            out[byte] = value;
        }
    }
    target.quality.keptPoints = static_cast<int>(kept.size());
    // The share of the 64 grid cells with at least one kept point: 48 cells give 0.75.
    target.quality.coverage =
        static_cast<double>(std::count_if(perCell.begin(), perCell.end(), [](int c) { return c > 0; })) /
        perCell.size();
    // The mean share of views in which a kept point was found again; a point with 12 hits out of
    // 48 adds 0.25 to the sum.
    target.quality.repeatability = kept.empty() ? 0.0 : repeat / kept.size();
    return target;
}

}  // namespace ardeno::recogniser
