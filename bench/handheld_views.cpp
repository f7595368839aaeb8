// Hand-held views: placement of the page by its area in the frame, a per-pixel map from the frame
// back to the page (wide-lens distortion, then the perspective, then the bend of the paper), and
// the camera's effects in capture order (motion blur, focus, light, noise, JPEG).
#include "handheld_views.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/backends/recogniser/view_geometry.h"

namespace ardeno::bench {

namespace {

using Random = std::mt19937_64;

// Builds a fresh distribution for each call and keeps no state between calls, so the result
// depends on the generator alone. Each call advances the generator: adding, removing or reordering
// draws changes what a seed gives for everything drawn after it.
double Uniform(Random& r, double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(r);
}
bool Chance(Random& r, double p) {
    return Uniform(r, 0, 1) < p;
}

// Angles are in degrees and area is a share of the frame's area. Place uses the pose fields,
// DrawPage and SeenAt use bend and lens, CameraEffects uses motion, focus, gain, noise and jpeg,
// and Make itself handles glare and halfCovered. A zero bend, lens, motion or glare switches that
// effect off.
struct Shot {
    double tilt = 0, axis = 0, roll = 0, area = 0.3, shiftX = 0, shiftY = 0, fov = 62;
    double bend = 0;    // arc height across the page, in page heights (signed)
    double lens = 0;    // radial distortion: undistorted radius = r (1 + lens r^2), r in half-diagonals
    double motion = 0;  // motion blur length in pixels
    double motionAngle = 0;
    double focus = 0;  // Gaussian blur sigma
    double gain = 1, noise = 1.5;
    double glare = 0;  // glare spot strength, 0 = none
    bool halfCovered = false;
    int jpeg = 90;
};

// Draws the mild base that the conditions then change. All ten values are drawn even if Apply
// replaces some of them, so with one seed and frame size the single conditions share the rest of
// the pose. Fields not drawn here keep the defaults that leave their effect off.
Shot PlainShot(Random& r) {
    Shot s;
    s.tilt = Uniform(r, 0, 35);
    s.axis = Uniform(r, 0, 360);
    s.roll = Uniform(r, -25, 25);
    s.area = Uniform(r, 0.2, 0.45);
    s.shiftX = Uniform(r, -0.1, 0.1);
    s.shiftY = Uniform(r, -0.08, 0.08);
    s.focus = Uniform(r, 0, 0.8);
    s.gain = Uniform(r, 0.8, 1.1);
    s.noise = Uniform(r, 1, 3);
    s.jpeg = static_cast<int>(Uniform(r, 70, 95));
    return s;
}

// Overrides only the fields that belong to the condition. No two cases write the same field, so
// several conditions can be applied in turn without one undoing another. Plain falls to the
// default and keeps the base shot.
void Apply(Condition c, Shot& s, Random& r, cv::Size size) {
    switch (c) {
        case Condition::Steep:
            s.tilt = Uniform(r, 55, 70);
            break;
        case Condition::Far:
            s.area = Uniform(r, 0.08, 0.15);
            break;
        case Condition::MotionBlur:
            // The blur length scales with the frame, so the condition is equally hard at any
            // resolution: a frame 640 wide gets 19.2 to 28.8 pixels.
            s.motion = Uniform(r, 0.03, 0.045) * size.width;
            s.motionAngle = Uniform(r, 0, 180);
            break;
        case Condition::LowLight:
            s.gain = Uniform(r, 0.15, 0.3);
            s.noise = Uniform(r, 2, 5);
            break;
        case Condition::Glare:
            s.glare = Uniform(r, 0.6, 1.0);
            break;
        case Condition::Bent:
            s.bend = (Chance(r, 0.5) ? 1 : -1) * Uniform(r, 0.03, 0.08);
            break;
        case Condition::Lens:
            s.lens = Uniform(r, 0.05, 0.15);
            s.fov = Uniform(r, 70, 80);
            break;
        case Condition::HalfCovered:
            s.halfCovered = true;
            break;
        default:
            break;
    }
}

std::vector<cv::Point2f> Project(const cv::Matx33d& h, const std::vector<cv::Point2f>& in) {
    std::vector<cv::Point2f> out;
    cv::perspectiveTransform(in, out, h);
    return out;
}

// A homography putting the page at the shot's pose, scaled until it covers the shot's share of
// the frame, and pulled in until all of it is inside the frame.
cv::Matx33d Place(cv::Size page, cv::Size frame, const Shot& s) {
    recogniser::ViewParams p;
    p.tiltDegrees = s.tilt;
    p.tiltAxisDegrees = s.axis;
    p.rollDegrees = s.roll;
    p.fovDegrees = s.fov;
    p.shiftX = s.shiftX;
    p.shiftY = s.shiftY;
    const double aspect = static_cast<double>(page.width) / page.height;
    // First guess, for a page seen flat: height² × aspect must equal area × frame width × frame
    // height, solved for height over frame height. With area 0.3, a 640x480 frame and aspect 0.75
    // this is sqrt(192 / 360) = 0.73. Tilt changes the seen area, which the loop below corrects.
    p.heightShare = std::sqrt(s.area * frame.width / (frame.height * aspect));
    const float w = static_cast<float>(page.width), h = static_cast<float>(page.height);
    const std::vector<cv::Point2f> corners{{0, 0}, {w, 0}, {w, h}, {0, h}};
    cv::Matx33d m;
    for (int round = 0; round < 40; ++round) {
        m = recogniser::PageToFrameHomography(page, frame, p);
        const auto q = Project(m, corners);
        const double area = std::abs(cv::contourArea(q)) / (static_cast<double>(frame.area()));
        // Inside means at least two pixels from every edge of the frame.
        const bool inside = std::all_of(q.begin(), q.end(), [&](cv::Point2f c) {
            return c.x >= 2 && c.y >= 2 && c.x < frame.width - 2 && c.y < frame.height - 2;
        });
        // The first four rounds put the area right to within 2%. Area grows with the square of the
        // height share, hence the root. From the fifth round on this step is skipped, otherwise it
        // would undo the shrinking below.
        if (round < 4 && std::abs(area / s.area - 1) > 0.02) {
            p.heightShare *= std::sqrt(s.area / area);
            continue;
        }
        // Fitting the frame wins over the area: each further round takes 4% off the size and moves
        // the page a tenth of the way back to the middle, so the page can end smaller than the
        // shot asked. After 40 rounds the last homography is returned as it is.
        if (inside) break;
        p.heightShare *= 0.96;
        p.shiftX *= 0.9;
        p.shiftY *= 0.9;
    }
    return m;
}

// Moves an ideal point to where the wide lens shows it, the inverse of the per-pixel step in
// DrawPage. k must mean the same in both, or the reported corners leave the drawn page.
cv::Point2f Distort(cv::Point2f u, cv::Size frame, double k) {
    if (k == 0) return u;
    const cv::Point2f c(frame.width * 0.5f, frame.height * 0.5f);
    const double half = std::hypot(c.x, c.y);
    const double ru = cv::norm(u - c) / half;
    double rd = ru;
    // Solves ru = rd (1 + k rd²) for rd by repeated substitution. With k = 0.15, a point at the
    // frame's corner (ru = 1) goes 0.870, 0.898, 0.892 and settles near 0.893, so the picture is
    // drawn in towards the centre.
    for (int i = 0; i < 20; ++i) rd = ru / (1 + k * rd * rd);
    // At the very centre the ratio would be 0 / 0, so the point is returned unchanged.
    return ru < 1e-9 ? u : c + (u - c) * static_cast<float>(rd / ru);
}

// The page through the shot into `frame`: every frame pixel looks up its place on the page.
void DrawPage(cv::Mat& frame, const cv::Mat& page, const cv::Matx33d& pageToFrame, const Shot& s) {
    const float w = static_cast<float>(page.cols), h = static_cast<float>(page.rows);
    const auto q = Project(pageToFrame, {{0, 0}, {w, 0}, {w, h}, {0, h}});
    // Linear scale of the page in the frame: the root of seen area over page area.
    const double shrink = std::sqrt(std::abs(cv::contourArea(q)) / (double(page.cols) * page.rows));
    cv::Mat source = page;
    double scale = 1;
    // Bilinear sampling reads only four neighbours, so a strongly reduced page would alias.
    // Shrinking it first by area averaging leaves about 1.25 source pixels per frame pixel: a
    // shrink of 0.4 gives a scale of 0.5. At the 0.8 limit the scale reaches 1, so there is no
    // jump between the two ways.
    if (shrink < 0.8) {
        scale = std::min(1.0, shrink * 1.25);
        cv::resize(page, source, cv::Size(), scale, scale, cv::INTER_AREA);
    }
    // The homography expects full-size page coordinates, so the shrunk page's pixels are first
    // scaled up by 1 / scale. The inverse then leads from the frame straight to pixels of the
    // shrunk page.
    const cv::Matx33d back = (pageToFrame * cv::Matx33d(1 / scale, 0, 0, 0, 1 / scale, 0, 0, 0, 1)).inv();
    const double bend = s.bend * source.rows;
    const double cx = frame.cols * 0.5, cy = frame.rows * 0.5, half2 = cx * cx + cy * cy;
    cv::Mat mapX(frame.size(), CV_32F), mapY(frame.size(), CV_32F);
    for (int y = 0; y < frame.rows; ++y) {
        float* mx = mapX.ptr<float>(y);
        float* my = mapY.ptr<float>(y);
        for (int x = 0; x < frame.cols; ++x) {
            double ux = x, uy = y;
            // Frame pixels are already distorted, so the lens is undone before the homography.
            // Dividing by half2 makes the squared radius 1 at the frame's corner, where a lens of
            // 0.1 gives a factor of 1.1.
            if (s.lens != 0) {
                const double f = 1 + s.lens * ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / half2;
                ux = cx + (x - cx) * f;
                uy = cy + (y - cy) * f;
            }
            const double z = back(2, 0) * ux + back(2, 1) * uy + back(2, 2);
            const double px = (back(0, 0) * ux + back(0, 1) * uy + back(0, 2)) / z;
            double py = (back(1, 0) * ux + back(1, 1) * uy + back(1, 2)) / z;
            // The bend shifts the paper along its height by a sine arc that is zero at the left
            // and right edges and full in the middle. SeenAt adds this arc going forward, so it is
            // subtracted here; the two formulas must change together.
            if (bend != 0) py -= bend * std::sin(CV_PI * px / source.cols);
            mx[x] = static_cast<float>(px);
            my[x] = static_cast<float>(py);
        }
    }
    // Pixels whose place lies outside the page are left untouched, which keeps the background
    // around it. This relies on the frame already having the map's size and the page's type, since
    // OpenCV would otherwise allocate a new image and lose the background.
    cv::remap(source, frame, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
}

// Where a page point is seen, bend and lens included.
cv::Point2f SeenAt(cv::Point2f p, cv::Size page, const cv::Matx33d& pageToFrame, const Shot& s,
                   cv::Size frame) {
    // Runs the steps of DrawPage backwards, from page to frame: bend, then homography, then lens.
    // Here the bend is in full-size page pixels, as the homography expects.
    const cv::Point2f bent(
        p.x, p.y + static_cast<float>(s.bend * page.height * std::sin(CV_PI * p.x / page.width)));
    return Distort(Project(pageToFrame, {bent})[0], frame, s.lens);
}

// The part of the page beyond a line through its centre, under a skin-coloured hand.
void CoverHalf(cv::Mat& frame, const Corners& c, Random& r) {
    const cv::Point2f centre = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    const double a = Uniform(r, 0, 2 * CV_PI);
    const cv::Point2f dir(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)));
    std::vector<cv::Point2f> grown, kept;
    // Grown by a fifth about the centre, so the hand reaches past the page's edge and leaves no
    // strip of paper along it.
    for (const auto& p : c) grown.push_back(centre + (p - centre) * 1.2f);
    for (size_t i = 0; i < grown.size(); ++i) {  // the grown page clipped to the far half-plane
        const cv::Point2f p = grown[i], n = grown[(i + 1) % grown.size()];
        const float dp = (p - centre).dot(dir), dn = (n - centre).dot(dir);
        if (dp >= 0) kept.push_back(p);
        // Where an edge crosses the line, the crossing point is added. Signed distances of 3 and
        // -1 put it 3/4 of the way from p to n. The signs differ here, so the divisor cannot be
        // zero. Cutting a convex shape this way keeps it convex, as fillConvexPoly needs.
        if ((dp >= 0) != (dn >= 0)) kept.push_back(p + (n - p) * (dp / (dp - dn)));
    }
    std::vector<cv::Point> poly;
    for (const auto& p : kept) poly.emplace_back(cvRound(p.x), cvRound(p.y));
    // Channels are in BGR order, so red is the strongest.
    const cv::Scalar skin(Uniform(r, 90, 150), Uniform(r, 130, 180), Uniform(r, 180, 235));
    cv::fillConvexPoly(frame, poly, skin, cv::LINE_AA);
}

// Adds white light that falls off as a Gaussian with radius as its sigma. A strength of 0.8 adds
// 204 levels at the centre and about 124 one radius away.
void AddGlare(cv::Mat& frame, cv::Point2f at, double radius, double strength) {
    cv::Mat spot(frame.size(), CV_32F);
    const double inv = 1.0 / (2 * radius * radius);
    for (int y = 0; y < frame.rows; ++y) {
        float* row = spot.ptr<float>(y);
        for (int x = 0; x < frame.cols; ++x) {
            const double d2 = (x - at.x) * (x - at.x) + (y - at.y) * (y - at.y);
            row[x] = static_cast<float>(255 * strength * std::exp(-d2 * inv));
        }
    }
    cv::Mat spot3, wide;
    cv::merge(std::vector<cv::Mat>{spot, spot, spot}, spot3);
    // The sum can pass 255, so it is made in floats; the conversion back clips it, which burns the
    // spot out to white as on a real sensor.
    frame.convertTo(wide, CV_32FC3);
    wide += spot3;
    wide.convertTo(frame, CV_8UC3);
}

void CameraEffects(cv::Mat& frame, const Shot& s, Random& r) {
    if (s.motion >= 1.5) {
        // An odd size gives the kernel a middle pixel, so the blur does not shift the picture:
        // 19.2 pixels round up to 20 and become 21.
        const int n = static_cast<int>(std::ceil(s.motion)) | 1;
        cv::Mat kernel = cv::Mat::zeros(n, n, CV_32F);
        const double a = s.motionAngle * CV_PI / 180, half = (s.motion - 1) * 0.5;
        const cv::Point2d c(n / 2, n / 2), d(std::cos(a) * half, std::sin(a) * half);
        cv::line(kernel, c - d, c + d, cv::Scalar(1), 1, cv::LINE_AA);
        // Weights that sum to 1 keep the picture's brightness.
        kernel /= cv::sum(kernel)[0];
        cv::filter2D(frame, frame, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REFLECT);
    }
    // The focus sigma can be drawn as nearly zero, where the blur would change nothing. With an
    // empty kernel size OpenCV derives the size from sigma and rejects a sigma of zero.
    if (s.focus > 0.1) cv::GaussianBlur(frame, frame, cv::Size(0, 0), s.focus);
    cv::Mat wide;
    // Gain comes before noise, so a dark picture keeps noise of full strength, as in low light.
    // Floats hold the negative and too bright values until the last conversion clips them.
    frame.convertTo(wide, CV_32FC3, s.gain);
    cv::Mat noise(frame.size(), CV_32FC3);
    cv::randn(noise, 0, s.noise);
    wide += noise;
    wide.convertTo(frame, CV_8UC3);
    // Encoding and decoding leaves the block artefacts of a compressed photo. It comes last, so
    // that blur and noise are compressed with the picture.
    if (s.jpeg > 0) {
        std::vector<uint8_t> bytes;
        cv::imencode(".jpg", frame, bytes, {cv::IMWRITE_JPEG_QUALITY, s.jpeg});
        frame = cv::imdecode(bytes, cv::IMREAD_COLOR);
    }
    (void)r;
}

// A printed page of text, headings and a picture filling the frame, like a magazine beside the
// catalogue.
cv::Mat PrintedLooking(cv::Size size, Random& r, const std::vector<cv::Mat>& photos) {
    cv::Mat out(size, CV_8UC3, cv::Scalar(Uniform(r, 215, 245), Uniform(r, 215, 245), Uniform(r, 215, 245)));
    // Sizes below are written for a frame 480 high and scaled by this, so a frame 960 high gets
    // the same layout at twice the size.
    const double unit = size.height / 480.0;
    const int columns = 1 + static_cast<int>(r() % 3);
    const int colWidth = size.width / columns;
    for (int col = 0; col < columns; ++col) {
        int y = static_cast<int>(20 * unit);
        const int x0 = col * colWidth + static_cast<int>(12 * unit);
        if (!photos.empty() && Chance(r, 0.5)) {
            const cv::Mat& photo = photos[r() % photos.size()];
            const int ph = static_cast<int>(Uniform(r, 0.2, 0.4) * size.height);
            // Leaves 12 units free on both sides of the column: with three columns on a 640x480
            // frame the column is 213 wide and the box 189. The box must stay inside the image,
            // since out(box) rejects anything else.
            const cv::Rect box(x0, y, colWidth - static_cast<int>(24 * unit), ph);
            cv::Mat piece;
            cv::resize(photo, piece, box.size(), 0, 0, cv::INTER_AREA);
            piece.copyTo(out(box));
            y += ph + static_cast<int>(14 * unit);
        }
        // y is the baseline of the next line of text. Headings take twice the font scale and twice
        // the step of body lines.
        while (y < size.height - 10 * unit) {
            const bool heading = Chance(r, 0.12);
            const double fontScale = (heading ? 0.8 : 0.4) * unit;
            std::string line;
            const int words = 2 + static_cast<int>(r() % 6);
            for (int w = 0; w < words; ++w) {
                const int letters = 2 + static_cast<int>(r() % 8);
                for (int k = 0; k < letters; ++k) line += static_cast<char>('a' + r() % 26);
                line += ' ';
            }
            cv::putText(out, line, cv::Point(x0, y), cv::FONT_HERSHEY_SIMPLEX, fontScale,
                        cv::Scalar(30, 30, 30), heading ? 2 : 1, cv::LINE_AA);
            y += static_cast<int>((heading ? 34 : 17) * unit);
        }
    }
    return out;
}

}  // namespace

const char* ConditionName(Condition c) {
    // Indexed by the enum's value, so the entries must keep the order of Condition, with one for
    // each value before Count. Count itself has no entry.
    static const char* names[] = {"plain",        "tilt 55-70 deg", "page 8-15% of frame", "motion blur",
                                  "low light",    "glare spot",     "bent paper",          "wide lens",
                                  "half covered", "combined",       "open catalogue"};
    return names[static_cast<int>(c)];
}

const char* ConditionRange(Condition c) {
    // Same order as the enum. The numbers are written out by hand from PlainShot, Apply and Make,
    // so a range changed there must be changed here too.
    static const char* ranges[] = {"tilt 0-35, 20-45% of frame",
                                   "tilt 55-70",
                                   "8-15% of the frame's area",
                                   "3-4.5% of the frame's width",
                                   "gain 0.15-0.3, noise 2-5",
                                   "spot 60-100% of white",
                                   "arc 3-8% of page height",
                                   "k 0.05-0.15, fov 70-80",
                                   "half of the page",
                                   "2-4 of the above",
                                   "two facing pages"};
    return ranges[static_cast<int>(c)];
}

// Errors go to ec instead of being thrown: a folder that cannot be opened gives an empty list, and
// an error during the walk ends it with the files found so far. Extensions are compared in lower
// case only.
std::vector<cv::Mat> LoadPhotos(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string ext = it->path().extension().string();
        if (it->is_regular_file(ec) && (ext == ".jpg" || ext == ".jpeg" || ext == ".png"))
            files.push_back(it->path());
    }
    // The order of a directory walk is unspecified; sorting makes a source number mean the same
    // photo in every run over the same folder.
    std::sort(files.begin(), files.end());
    std::vector<cv::Mat> photos;
    for (const auto& f : files) {
        // Decodes at half size to save time and memory, so the limits below apply to the halved
        // picture: an original less than 640 wide or 480 high is dropped, and only one wider than
        // about 3840 is shrunk further.
        cv::Mat image = cv::imread(f.string(), cv::IMREAD_REDUCED_COLOR_2);
        if (image.empty() || image.cols < 320 || image.rows < 240) continue;
        if (image.cols > 1920)
            cv::resize(image, image, cv::Size(), 1920.0 / image.cols, 1920.0 / image.cols, cv::INTER_AREA);
        photos.push_back(image);
    }
    return photos;
}

HandheldViewMaker::HandheldViewMaker(std::vector<cv::Mat> pages, std::vector<cv::Mat> photos)
    : pages_(std::move(pages)), photos_(std::move(photos)) {}

cv::Mat HandheldViewMaker::Background(cv::Size size, int source, uint64_t seed) const {
    // The seed is scrambled so that the background does not draw the same random series as the
    // shot, which Make seeds with the plain value.
    Random r(seed * 6364136223846793005ULL + 1442695040888963407ULL);
    source %= SourceCount();
    // With 10 photos, sources 0 to 9 are photos, 10 to 33 printed pages, and 34 is photo 0 again.
    // Among printed pages the source number itself changes nothing; only the seed varies them.
    if (source >= static_cast<int>(photos_.size())) return PrintedLooking(size, r, photos_);
    const cv::Mat& photo = photos_[static_cast<size_t>(source)];
    const double aspect = static_cast<double>(size.width) / size.height;
    // Widest crop with the frame's aspect that fits the photo: 1440 for a 1920x1080 photo and a
    // 640x480 frame. The crop takes 50 to 100% of it, placed within the room left over, so it
    // stays inside the photo.
    const double maxW = std::min<double>(photo.cols, photo.rows * aspect);
    const double w = maxW * Uniform(r, 0.5, 1.0), h = w / aspect;
    const cv::Rect crop(static_cast<int>(Uniform(r, 0, photo.cols - w)),
                        static_cast<int>(Uniform(r, 0, photo.rows - h)), static_cast<int>(w),
                        static_cast<int>(h));
    cv::Mat out;
    cv::resize(photo(crop), out, size, 0, 0, w > size.width ? cv::INTER_AREA : cv::INTER_LINEAR);
    return out;
}

// Draws the background, settles the shot, places and draws the page, computes where its corners
// and centre are seen, then adds glare, hand and camera effects. The page must be a valid index
// into pages_.
HandheldView HandheldViewMaker::Make(Condition c, int page, cv::Size size, int source, uint64_t seed,
                                     int frame) const {
    Random r(seed);
    HandheldView view;
    view.image = Background(size, source, seed);
    Shot s = PlainShot(r);
    cv::Mat art = pages_[static_cast<size_t>(page)];
    int second = -1;
    if (c == Condition::Combined) {
        const Condition pool[] = {Condition::Steep,    Condition::Far,        Condition::MotionBlur,
                                  Condition::LowLight, Condition::Glare,      Condition::Bent,
                                  Condition::Lens,     Condition::HalfCovered};
        std::vector<Condition> picked;
        // Each condition is drawn with a chance of 0.3, and the whole set is drawn again until it
        // has at least two. Beyond four, the later ones in the pool's order are dropped.
        while (picked.size() < 2) {
            picked.clear();
            for (Condition k : pool)
                if (Chance(r, 0.3)) picked.push_back(k);
            if (picked.size() > 4) picked.resize(4);
        }
        for (Condition k : picked) Apply(k, s, r, size);
    } else if (c == Condition::OpenCatalogue) {
        second = (page + 1) % static_cast<int>(pages_.size());
        // The spread is wider than art, so OpenCV allocates a new image for it and the stored page
        // stays unchanged. Both pages must have the same height and type.
        cv::hconcat(art, pages_[static_cast<size_t>(second)], art);
        s.area = Uniform(r, 0.35, 0.6);
        s.tilt = Uniform(r, 0, 25);
        s.roll = Uniform(r, -15, 15);
    } else {
        Apply(c, s, r, size);
    }
    // The tremor depends on the frame number alone and draws nothing at random, so all frames of a
    // clip share one shot. The different rates keep the four movements from repeating together.
    if (frame >= 0) {  // a hand's tremor: a few pixels and a fraction of a degree, frame to frame
        s.shiftX += 0.004 * std::sin(frame * 1.7);
        s.shiftY += 0.004 * std::cos(frame * 1.3);
        s.roll += 0.4 * std::sin(frame * 0.9);
        s.tilt += 0.5 * std::sin(frame * 0.7);
    }
    const cv::Matx33d h = Place(art.size(), size, s);
    DrawPage(view.image, art, h, s);
    auto seen = [&](float x, float y) { return SeenAt({x, y}, art.size(), h, s, size); };
    // In a spread each page takes half the width, which holds only for pages of equal width.
    const float pw = static_cast<float>(second < 0 ? art.cols : art.cols / 2),
                ph = static_cast<float>(art.rows);
    for (int k = 0; k < (second < 0 ? 1 : 2); ++k) {
        HandheldPage p;
        p.page = k == 0 ? page : second;
        const float x0 = pw * static_cast<float>(k);
        p.corners = {seen(x0, 0), seen(x0 + pw, 0), seen(x0 + pw, ph), seen(x0, ph)};
        // Taken through the page's surface rather than as the mean of the corners, because
        // perspective, bend and lens all move the middle away from that mean.
        p.centre = seen(x0 + pw / 2, ph / 2);
        view.pages.push_back(p);
    }
    const Corners& first = view.pages[0].corners;
    if (s.glare > 0) {
        const cv::Point2f at = seen(static_cast<float>(Uniform(r, 0.2, 0.8)) * pw,
                                    static_cast<float>(Uniform(r, 0.2, 0.8)) * ph);
        // The root of the seen area stands for the page's size, so the spot grows with the page: a
        // page seen as 300x400 gives 346 and a radius of about 28 to 69 pixels.
        const double side =
            std::sqrt(std::abs(cv::contourArea(std::vector<cv::Point2f>(first.begin(), first.end()))));
        AddGlare(view.image, at, Uniform(r, 0.08, 0.2) * side, s.glare);
    }
    // The hand goes over the glare, since it lies above the paper. Camera effects follow both, so
    // that the hand and the spot are blurred, dimmed and compressed like the rest.
    if (s.halfCovered) CoverHalf(view.image, first, r);
    CameraEffects(view.image, s, r);
    view.tiltDegrees = s.tilt;
    view.areaShare = s.area;
    view.blurPixels = s.motion;
    return view;
}

// The list of pages stays empty and the pose values at zero, so any page reported on this view is
// a false detection. Only conditions that show without a page are in the pool, and glare is added
// separately in about three views of ten.
HandheldView HandheldViewMaker::MakeEmpty(cv::Size size, int source, uint64_t seed) const {
    Random r(seed);
    HandheldView view;
    view.image = Background(size, source, seed);
    Shot s = PlainShot(r);
    const Condition pool[] = {Condition::Plain, Condition::MotionBlur, Condition::LowLight};
    Apply(pool[r() % 3], s, r, size);
    if (Chance(r, 0.3)) {
        const cv::Point2f at(static_cast<float>(Uniform(r, 0, size.width)),
                             static_cast<float>(Uniform(r, 0, size.height)));
        AddGlare(view.image, at, Uniform(r, 0.05, 0.15) * size.height, Uniform(r, 0.6, 1.0));
    }
    CameraEffects(view.image, s, r);
    return view;
}

}  // namespace ardeno::bench
