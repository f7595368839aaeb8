// Drawing of the page panels. All text is the content's own (names, type line, price, tagline,
// specification lines); all randomness comes from the page's generator, one draw per statement.
#include "page_panels.h"

#include <cmath>
#include <sstream>

#include <opencv2/imgproc.hpp>

#include "page_random.h"

namespace ardeno::pagegen {

namespace {

// Paints each panel in layers, later ones covering earlier ones: background, shapes, then text and
// in most panels a border. All but the footer work on a cv::Mat view of their box, which shares
// the page's pixels, so coordinates start at the box's corner, drawing is clipped to it, and the
// box must lie inside the page. Specification values come as strings looked up by key, and the
// helpers shorten them or turn them into bar lengths. Panels given the generator advance it, so
// reordering draws changes everything drawn after them.
const cv::Scalar kWhite(250, 250, 250), kBlack(25, 25, 25);

// OpenCV takes the point as the left end of the text's baseline, so the y values passed in this
// file are baselines and the letters rise above them.
void Text(cv::Mat& img, const std::string& s, cv::Point at, int font, double scale, cv::Scalar colour,
          int thick) {
    cv::putText(img, s, at, font, scale, colour, thick, cv::LINE_AA);
}

// The largest scale up to wanted at which the text fits in width.
double FitScale(const std::string& s, int font, double wanted, int thick, int width) {
    int base = 0;
    const cv::Size size = cv::getTextSize(s, font, wanted, thick, &base);
    // Text width grows about linearly with scale, so one measurement is enough: text 600 wide at
    // scale 1.3 with 300 available gets 0.65. The max keeps a zero width out of the divisor.
    return size.width <= width ? wanted : wanted * width / std::max(1, size.width);
}

void FitText(cv::Mat& img, const std::string& s, cv::Point at, int font, double wanted, cv::Scalar colour,
             int thick, int width) {
    Text(img, s, at, font, FitScale(s, font, wanted, thick, width), colour, thick);
}

// Splits on runs of whitespace, so no word is empty; an empty or blank string gives an empty list.
std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// "110 kW (150 PS) at 5500 rpm" -> "110 kW"; "1290 to 1335 kg" -> "1290-1335 kg".
std::string ShortValue(const std::string& value) {
    const std::vector<std::string> w = Words(value);
    if (w.empty()) return "-";
    // The range test must come before the two-word case, which would otherwise turn "1290 to 1335
    // kg" into "1290 to".
    if (w.size() >= 4 && w[1] == "to") return w[0] + "-" + w[2] + " " + w[3];
    if (w.size() >= 2) return w[0] + " " + w[1];
    return w[0];
}

// One entry of the key figures panel: where its value is found, how it is labelled and how it is
// scaled to a bar or dial.
struct Figure {
    const char* key;
    const char* hybridKey;  // the key a hybrid's specification uses instead
    const char* label;
    double full;  // the value that fills the bar
    // Inverts the bar, so that a low value such as a short sprint time draws a long one.
    bool lessIsMore;
};

const Figure kFigures[] = {
    {"Maximum power", "System power", "POWER", 260, false},
    {"Maximum torque", "Engine torque", "TORQUE", 450, false},
    {"0-100 km/h", "0-100 km/h", "0-100 KM/H", 16, true},
    {"Top speed", "Top speed", "TOP SPEED", 290, false},
    {"Combined", "Combined", "FUEL, COMBINED", 11, true},
    {"Kerb weight", "Kerb weight", "KERB WEIGHT", 2300, true},
};

double Share(const Figure& f, const std::string& value) {
    const double v = std::atof(value.c_str());
    const double share = std::clamp(v / f.full, 0.04, 1.0);
    return f.lessIsMore ? std::clamp(1.05 - share, 0.04, 1.0) : share;
}

// Drawn on the page and not on the panel's view, because a thick outline is centred on the box's
// edge and the view would clip its outer half. Panels call it last so that their content doesn't
// cover it.
void Frame(cv::Mat& page, cv::Rect box, const Palette& p, int thick = 4) {
    cv::rectangle(page, box, p.dark, thick);
}

}  // namespace

void DrawHeader(cv::Mat& page, cv::Rect box, const PageContent& c, const Palette& p, int variant,
                cv::RNG& r) {
    cv::Mat h = page(box);
    // Assigning a scalar to a Mat fills its pixels, so this paints the page through the view and
    // doesn't detach it.
    h = p.dark;
    const cv::Rect stripes(box.width * 3 / 5, 0, box.width * 2 / 5, box.height);
    for (int i = 0; i < 16; ++i) {
        const cv::Point a = DrawPoint(r, cv::Rect(stripes.x, 0, stripes.width, 1));
        // The foot of a stripe may start 80 pixels further left than its top, which makes the
        // stripes lean. A rectangle of height 1 pins y to that row while x stays random.
        const cv::Point b = DrawPoint(r, cv::Rect(stripes.x - 80, box.height - 1, stripes.width + 80, 1));
        const int thick = Draw(r, 2, 8);
        cv::line(h, a, b, variant == 1 ? p.light : p.accent, thick, cv::LINE_AA);
    }
    // A narrow box stacks everything at fixed heights; a wider one derives positions and scales
    // from its height. At a height of 132 the brand gets scale 1.1 at y 39, the name at most 2.0
    // at y 89, and the type line sits at y 116.
    const bool tall = box.width < 500;
    const int w = tall ? box.width - 40 : box.width * 3 / 5;
    // Brand, name and type line stacked in the header's height (the name shrinks in a low one).
    const int brandY = tall ? 70 : box.height * 30 / 100;
    Text(h, "ARDENO", {24, brandY}, cv::FONT_HERSHEY_DUPLEX, tall ? 1.5 : std::min(1.5, box.height / 120.0),
         p.accent, 3);
    const double nameScale = std::min(variant == 2 ? 3.4 : 3.0, tall ? 3.4 : box.height / 66.0);
    const int nameY = tall ? 170 : box.height * 68 / 100;
    // The name goes down first in thick accent strokes; the thinner white pass below then leaves
    // an accent edge around the letters, so the order matters.
    if (variant == 2)
        FitText(h, c.car.displayName, {24, nameY}, cv::FONT_HERSHEY_TRIPLEX, nameScale, p.accent, 11, w);
    FitText(h, c.car.displayName, {24, nameY}, cv::FONT_HERSHEY_TRIPLEX, nameScale, kWhite, 5, w);
    const int typeY = tall ? 230 : box.height - 16;
    FitText(h, c.car.typeLine, {26, typeY}, cv::FONT_HERSHEY_SIMPLEX, 1.05, p.light, 2, w);
    // A narrow header has the price under the type line; a wide one puts it on the brand's
    // baseline, to the right and over the stripes.
    const cv::Point priceAt = tall ? cv::Point(26, typeY + 46) : cv::Point(box.width * 3 / 5 + 20, brandY);
    FitText(h, c.price, priceAt, cv::FONT_HERSHEY_DUPLEX, 0.95, kWhite, 2, tall ? w : box.width * 2 / 5 - 40);
}

void DrawHero(cv::Mat& page, cv::Rect box, const PageContent& c, const Palette& p, bool mirrored,
              cv::RNG& r) {
    cv::Mat area = page(box);
    // A vertical blend from the light tone to 55% light and 45% mid at the foot. It stays visible
    // only behind the drawn car, since a render covers the whole area.
    for (int y = 0; y < area.rows; ++y) {
        const double t = static_cast<double>(y) / area.rows;
        area.row(y).setTo(p.light * (1.0 - 0.45 * t) + p.mid * (0.45 * t));
    }
    // The picture covers the area, zoomed and cropped by the page's own amounts and mirrored on
    // every other page: cars that look alike (the same wheels, the same studio) then never give
    // two pages the same picture in the same place.
    cv::Rect car(0, 0, area.cols, area.rows);  // where the whole picture lies, in area pixels
    if (!c.render.empty()) {
        const double zoom = Draw(r, 1.0, 1.16);
        // The larger ratio makes the picture cover the area on both axes. A 1600x1200 render in an
        // 800x400 area gives 0.5, so at zoom 1 it becomes 800x600 and 200 rows are cropped. A zoom
        // below 1 would leave the crop below without enough pixels.
        const double s = zoom * std::max(area.cols / static_cast<double>(c.render.cols),
                                         area.rows / static_cast<double>(c.render.rows));
        cv::Mat fitted;
        cv::resize(c.render, fitted, cv::Size(), s, s, cv::INTER_AREA);
        // The picture must have the page's three channels before the copy: copyTo reallocates its
        // target when types differ, and the pixels would then never reach the page.
        if (fitted.channels() == 4) cv::cvtColor(fitted, fitted, cv::COLOR_BGRA2BGR);
        if (mirrored) cv::flip(fitted, fitted, 1);
        // The upper bound of a draw is exclusive, so the + 1 allows the last valid offset and
        // keeps the range from being empty when the sizes match.
        const int cropX = Draw(r, 0, fitted.cols - area.cols + 1);
        const int cropY = Draw(r, 0, fitted.rows - area.rows + 1);
        fitted(cv::Rect(cropX, cropY, area.cols, area.rows)).copyTo(area);
        // The crop offset becomes a negative origin, so a share of the whole picture can be mapped
        // to area pixels even where the picture runs past the edges.
        car = cv::Rect(-cropX, -cropY, fitted.cols, fitted.rows);
    } else {
        DrawCarSide(area, cv::Rect(40, 30, area.cols - 80, area.rows - 50), c.car, p.accent, Hsv(105, 60, 70),
                    false);
        // Flipped before the call-outs are drawn, so their text stays readable. The car rectangle
        // keeps its initial value here, and the call-outs use shares of the whole area.
        if (mirrored) cv::flip(area, area, 1);
    }
    // Call-outs: a ring on a part of the car, a leader to a label at the picture's edge.
    struct Callout {
        cv::Point2d on;  // share of the unmirrored picture (the front is on the left)
        std::string text;
    };
    const std::vector<Callout> callouts{
        {{0.23, 0.74}, c.Value("Wheels")},
        {{0.12, 0.48}, c.Value("Type")},
        {{0.55, 0.22}, "Seats: " + c.Value("Seats")},
        {{0.80, 0.74}, "Brakes: " + c.Value("Front", "Brakes")},
    };
    for (size_t i = 0; i < callouts.size(); ++i) {
        const Callout& k = callouts[i];
        // A skipped call-out makes no draws, so the random values of those after it depend on
        // which texts are present.
        if (k.text.empty()) continue;
        const double share = mirrored ? 1.0 - k.on.x : k.on.x;
        // With a picture 900 wide starting at -50, share 0.23 lands at x 157, or at 643 when
        // mirrored (share 0.77). The clamp keeps a ring whose point was cropped away inside the
        // area, and above the ruler at the foot.
        const cv::Point on(std::clamp(car.x + cvRound(share * car.width), 16, area.cols - 16),
                           std::clamp(car.y + cvRound(k.on.y * car.height), 16, area.rows - 40));
        const bool top = i == 1 || i == 2;
        // Each call-out gets a corner of its own: in order bottom left, top left, top right,
        // bottom right, with left and right swapped on a mirrored page. This follows the parts'
        // places and so relies on the order of the list.
        const bool left = (i < 2) != mirrored;
        // The label heights vary by up to 23 pixels, and the fixed 34 or 30 added for the third
        // and fourth call-out keeps the two labels of a row at different heights.
        const int rise = Draw(r, 0, 24);
        const int labelY = top ? 30 + rise + 34 * static_cast<int>(i == 2)
                               : area.rows - 48 - rise - 30 * static_cast<int>(i == 3);
        const int shift = Draw(r, 0, area.cols / 6);
        const int labelX = (left ? 20 : area.cols / 2 + 30) + shift;
        // The leader runs straight up or down from the ring and then level to the label. It passes
        // just under the baseline of a top label and above the letters of a bottom one.
        const cv::Point elbow(on.x, labelY - 8 + (top ? 14 : -28));
        cv::circle(area, on, 13, p.dark, 3, cv::LINE_AA);
        cv::circle(area, on, 4, p.accent, -1, cv::LINE_AA);
        cv::line(area, on, elbow, p.dark, 2, cv::LINE_AA);
        cv::line(area, elbow, {labelX - 6, elbow.y}, p.dark, 2, cv::LINE_AA);
        // The shift that moves the label right is taken off its width, so the right limit stays
        // put. In an area 800 wide, left labels end by 380 and right ones start at 430 or later
        // and end by 790.
        FitText(area, k.text, {labelX, labelY}, cv::FONT_HERSHEY_SIMPLEX, 0.72, p.dark, 2,
                area.cols / 2 - 40 - shift);
    }
    // A ruler along the foot of the picture, in the car's own millimetres.
    const int step = std::max(1, car.width * 86 / std::max(1, c.car.lengthMm));
    for (int k = 0, x = std::max(0, car.x); x < area.cols; ++k, x += step) {
        // Long ticks mark metres, middle ones half metres and short ones 100 mm.
        const int tick = k % 10 == 0 ? 22 : (k % 5 == 0 ? 14 : 8);
        cv::line(area, {x, area.rows - 6}, {x, area.rows - 6 - tick}, p.dark, 2);
        if (k % 10 == 0 && k > 0)
            Text(area, std::to_string(k / 10) + " m", {x + 4, area.rows - 30}, cv::FONT_HERSHEY_PLAIN, 1.1,
                 p.dark, 1);
    }
    Frame(page, box, p, 6);
}

void DrawBlueprint(cv::Mat& page, cv::Rect box, const PageContent& c, const Palette& p, cv::RNG& r) {
    cv::Mat b = page(box);
    const int blueHue = Draw(r, 102, 118);
    b = Hsv(blueHue, 200, 90);
    const cv::Scalar line(255, 230, 200), faint(190, 150, 110);
    // The step is drawn anew after each line, so the grid is uneven, with gaps of 26 to 54 pixels.
    // The number of draws therefore depends on the panel's size.
    for (int x = 0; x < b.cols; x += Draw(r, 26, 55)) cv::line(b, {x, 0}, {x, b.rows}, faint, 1);
    for (int y = 0; y < b.rows; y += Draw(r, 26, 55)) cv::line(b, {0, y}, {b.cols, y}, faint, 1);
    const CarSpec& car = c.car;
    const int w = b.cols - 60;
    const int sideH = std::min(220, b.rows * 45 / 100);
    DrawCarSide(b, cv::Rect(30, 40, w, sideH), car, line, faint, true, 2);
    // Draws a dimension line: two arrows over the same segment give it a head at each end, and the
    // label sits just above the middle.
    auto dim = [&](cv::Point a, cv::Point z, const std::string& label) {
        cv::arrowedLine(b, a, z, line, 2, cv::LINE_AA, 0, 0.04);
        cv::arrowedLine(b, z, a, line, 2, cv::LINE_AA, 0, 0.04);
        Text(b, label, (a + z) / 2 + cv::Point(-40, -8), cv::FONT_HERSHEY_SIMPLEX, 0.65, line, 2);
    };
    const int dimY = 40 + sideH + 40;
    dim({30, dimY}, {30 + w, dimY}, std::to_string(car.lengthMm) + " mm");
    // The wheelbase is drawn to the scale of the length arrow above it, starting 18% along. With w
    // 600, 2580 of 4300 mm gives 360 pixels, from x 138 to 498. Multiplying before dividing
    // matters, as the integer ratio alone would be 0. The length must not be zero.
    dim({30 + w * 18 / 100, dimY + 50}, {30 + w * 18 / 100 + w * car.wheelbaseMm / car.lengthMm, dimY + 50},
        std::to_string(car.wheelbaseMm));
    // The front view is sized against 1900 mm on both axes: with a limit of 170 pixels, a car 1800
    // mm wide is drawn 161 wide. Width and height have separate limits, so the two needn't share a
    // scale.
    const int fw = std::min(170, b.cols / 4) * car.widthMm / 1900;
    const int fh = std::min(140, b.rows / 4) * car.heightMm / 1900;
    // The middle of the front view's lower edge; its other parts are placed upwards and sideways
    // from here.
    const cv::Point fc(b.cols - fw / 2 - 40, b.rows - 46);
    cv::rectangle(b, cv::Rect(fc.x - fw / 2, fc.y - fh, fw, fh), line, 2, cv::LINE_AA);
    cv::rectangle(b, cv::Rect(fc.x - fw / 3, fc.y - fh + 8, fw * 2 / 3, fh / 3), faint, 2, cv::LINE_AA);
    cv::circle(b, {fc.x - fw / 3, fc.y - fh / 4}, 6, line, 2, cv::LINE_AA);
    cv::circle(b, {fc.x + fw / 3, fc.y - fh / 4}, 6, line, 2, cv::LINE_AA);
    Text(b, "W " + std::to_string(car.widthMm), {fc.x - fw / 2, fc.y + 28}, cv::FONT_HERSHEY_SIMPLEX, 0.6,
         line, 1);
    const std::string clearance = c.Value("Ground clearance");
    Text(b, "H " + std::to_string(car.heightMm), {30, b.rows - 56}, cv::FONT_HERSHEY_SIMPLEX, 0.8, line, 2);
    if (!clearance.empty())
        Text(b, "clearance " + clearance, {30, b.rows - 22}, cv::FONT_HERSHEY_SIMPLEX, 0.6, line, 1);
    const std::string turning = c.Value("Turning radius");
    if (!turning.empty()) {
        const cv::Point centre(b.cols / 2, b.rows - 60);
        // OpenCV's angles run clockwise on screen from the right, so 180 to 330 is most of the
        // upper half of the ellipse.
        cv::ellipse(b, centre, {70, 30}, 0, 180, 330, line, 2, cv::LINE_AA);
        Text(b, "r " + turning, centre + cv::Point(-30, 24), cv::FONT_HERSHEY_SIMPLEX, 0.55, line, 1);
    }
    // The 20-pixel margin exceeds the largest radius of 15, so the circles stay whole inside the
    // panel.
    const cv::Rect inside(20, 20, b.cols - 40, b.rows - 40);
    for (int i = 0; i < 14; ++i) {
        const cv::Point at = DrawPoint(r, inside);
        const int radius = Draw(r, 4, 16);
        cv::circle(b, at, radius, line, 1, cv::LINE_AA);
    }
    Frame(page, box, p);
}

// Takes no generator: the same content, palette, box and variant always give the same panel.
void DrawFigures(cv::Mat& page, cv::Rect box, const PageContent& c, const Palette& p, int variant) {
    cv::Mat f = page(box);
    // Washes the panel towards the light tone while a fifth of what was on the page shows through.
    // Size and type stay the same, so the result lands in the page's own pixels.
    f = f * 0.2 + p.light * 0.8;
    const int n = static_cast<int>(std::size(kFigures));
    const bool wide = box.width > box.height;
    const int cols = variant == 2 ? 1 : (wide ? 3 : 2);
    // Rounds up so that a partly filled last row still gets space. The six figures make 3x2 in a
    // wide box, 2x3 otherwise and a single column in variant 2.
    const int rows = (n + cols - 1) / cols;
    const int cw = box.width / cols, ch = box.height / rows;
    for (int i = 0; i < n; ++i) {
        const Figure& fig = kFigures[i];
        const std::string own = c.Value(fig.key);
        // The ordinary key wins and the hybrid one is tried only when it has no value. If both are
        // empty, the panel prints "-".
        const std::string value = own.empty() ? c.Value(fig.hybridKey) : own;
        const double share = Share(fig, value);
        const cv::Rect cell((i % cols) * cw, (i / cols) * ch, cw, ch);
        const cv::Scalar tone = Hsv(p.hue + 18 * i, 190, 170);
        if (variant == 1) {
            // A dial: a track, the filled arc and a needle.
            const int radius = std::min(cw, ch) * 30 / 100;
            const cv::Point centre(cell.x + cw / 2, cell.y + ch / 2 + 4);
            cv::ellipse(f, centre, {radius, radius}, 0, 135, 405, p.mid, 8, cv::LINE_AA);
            // The dial runs 270 degrees clockwise from lower left to lower right, open at the
            // bottom. A share of 0.5 ends at 135 + 135 = 270, straight up, and the needle below
            // uses the same angle.
            cv::ellipse(f, centre, {radius, radius}, 0, 135, 135 + 270 * share, tone, 8, cv::LINE_AA);
            const double a = (135 + 270 * share) * CV_PI / 180;
            cv::line(
                f, centre,
                centre + cv::Point(cvRound(std::cos(a) * radius * 0.8), cvRound(std::sin(a) * radius * 0.8)),
                p.dark, 3, cv::LINE_AA);
            cv::circle(f, centre, 6, p.dark, -1, cv::LINE_AA);
            FitText(f, fig.label, {cell.x + 12, cell.y + 26}, cv::FONT_HERSHEY_SIMPLEX, 0.55, p.dark, 1,
                    cw - 24);
            FitText(f, ShortValue(value), {cell.x + 12, cell.y + ch - 12}, cv::FONT_HERSHEY_DUPLEX, 0.85,
                    kBlack, 2, cw - 24);
        } else if (variant == 2) {
            // A bar chart row: label, bar, value.
            const int barX = cell.x + cw * 36 / 100;
            const int barW = cw * 40 / 100;
            FitText(f, fig.label, {cell.x + 14, cell.y + ch / 2 + 8}, cv::FONT_HERSHEY_SIMPLEX, 0.6, p.dark,
                    2, barX - cell.x - 20);
            cv::rectangle(f, cv::Rect(barX, cell.y + ch / 4, barW, ch / 2), p.mid, -1);
            // The filled part goes over the full-length track and is at least 4 pixels wide, so a
            // tiny share still shows.
            cv::rectangle(f, cv::Rect(barX, cell.y + ch / 4, std::max(4, cvRound(barW * share)), ch / 2),
                          tone, -1);
            FitText(f, ShortValue(value), {barX + barW + 12, cell.y + ch / 2 + 10}, cv::FONT_HERSHEY_DUPLEX,
                    0.8, kBlack, 2, cell.x + cw - barX - barW - 20);
        } else {
            // A tile: label, big value, a bar along its foot.
            cv::rectangle(f, cell + cv::Point(6, 6) - cv::Size(12, 12), tone * 0.35 + p.light * 0.65, -1);
            FitText(f, fig.label, {cell.x + 18, cell.y + 34}, cv::FONT_HERSHEY_SIMPLEX, 0.6, p.dark, 2,
                    cw - 36);
            FitText(f, ShortValue(value), {cell.x + 18, cell.y + ch / 2 + 22}, cv::FONT_HERSHEY_DUPLEX, 1.3,
                    kBlack, 2, cw - 36);
            cv::rectangle(f, cv::Rect(cell.x + 18, cell.y + ch - 18, cvRound((cw - 36) * share), 8), tone,
                          -1);
        }
    }
    Frame(page, box, p, 3);
}

void DrawSwatches(cv::Mat& page, cv::Rect box, const PageContent& c, const Palette& p, int variant) {
    cv::Mat s = page(box);
    s = s * 0.15 + p.light * 0.85;
    Text(s, "COLOURS", {16, 30}, cv::FONT_HERSHEY_DUPLEX, 0.8, p.dark, 2);
    const int n = static_cast<int>(c.swatches.size());
    const bool wide = box.width > box.height;
    // With no swatches the loop doesn't run, so the divisions by n inside it never meet a zero.
    for (int i = 0; i < n; ++i) {
        const Swatch& sw = c.swatches[static_cast<size_t>(i)];
        // Discs need a wide box, and a low one gets them whatever the variant, since a list would
        // leave each row little height.
        if (wide && (variant == 0 || box.height < 260)) {
            // A row of discs, the name below each.
            const int cw = (box.width - 20) / n;
            // The radius is bounded by the column and by the height left after heading and names.
            // A 620x240 box with six swatches has columns of 100 and a radius of min(42, 75) = 42.
            const int radius = std::min(cw / 2 - 8, (box.height - 90) / 2);
            const cv::Point centre(10 + cw * i + cw / 2, 44 + radius);
            cv::circle(s, centre, radius, sw.bgr, -1, cv::LINE_AA);
            // The upper half is painted black for the roof; the outline comes after it so that it
            // stays unbroken.
            if (sw.twoTone) cv::ellipse(s, centre, {radius, radius}, 0, 180, 360, kBlack, -1, cv::LINE_AA);
            cv::circle(s, centre, radius, p.dark, 3, cv::LINE_AA);
            const std::vector<std::string> w = Words(sw.name);
            for (size_t k = 0; k < w.size() && k < 3; ++k)
                FitText(s, w[k], {centre.x - cw / 2 + 6, centre.y + radius + 26 + 20 * static_cast<int>(k)},
                        cv::FONT_HERSHEY_SIMPLEX, 0.5, kBlack, 1, cw - 10);
        } else {
            // A list of chips with their names.
            const int rowH = std::min(80, (box.height - 50) / n);
            const cv::Rect chip(16, 44 + rowH * i, rowH * 2 - 8, rowH - 10);
            cv::rectangle(s, chip, sw.bgr, -1);
            if (sw.twoTone)
                cv::rectangle(s, cv::Rect(chip.x, chip.y, chip.width, chip.height / 3), kBlack, -1);
            cv::rectangle(s, chip, p.dark, 2);
            FitText(s, sw.name + (sw.twoTone ? ", black roof" : ""),
                    {chip.x + chip.width + 12, chip.y + chip.height / 2 + 8}, cv::FONT_HERSHEY_SIMPLEX, 0.62,
                    kBlack, 2, box.width - chip.width - 44);
        }
    }
    Frame(page, box, p, 3);
}

void DrawScanBadge(cv::Mat& page, cv::Rect box, const Palette& p, cv::RNG& r) {
    cv::Mat b = page(box);
    b = p.dark;
    const int side = std::min(b.cols, b.rows);
    const cv::Point centre(b.cols / 2, b.rows / 2 - side / 10);
    // Rings of arcs, each ring broken at its own random places: the badge's own signature.
    for (int ring = 0; ring < 5; ++ring) {
        // Radii grow from 18% to 42% of the shorter side: 54, 72, 90, 108 and 126 for a side of
        // 300. The start and sweep of each arc are drawn separately, so arcs of one ring may
        // overlap.
        const int radius = side * (18 + 6 * ring) / 100;
        for (int arc = 0; arc < 3; ++arc) {
            const int start = Draw(r, 0, 360);
            const int sweep = Draw(r, 30, 140);
            cv::ellipse(b, centre, {radius, radius}, 0, start, start + sweep, ring % 2 ? p.accent : p.light,
                        side / 40 + 2, cv::LINE_AA);
        }
    }
    // A phone with a page on its screen.
    const cv::Rect phone(centre.x - side / 9, centre.y - side / 6, side * 2 / 9, side / 3);
    cv::rectangle(b, phone, kWhite, 4, cv::LINE_AA);
    cv::rectangle(b, cv::Rect(phone.x + 10, phone.y + 14, phone.width - 20, phone.height - 34), p.accent, -1);
    const cv::Rect code(phone.x + 14, phone.y + 18, phone.width - 28, phone.height - 42);
    const int cells = 5;
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x)
            if (Draw(r, 0, 2))
                cv::rectangle(b,
                              cv::Rect(code.x + x * code.width / cells, code.y + y * code.height / cells,
                                       code.width / cells, code.height / cells),
                              p.dark, -1);
    cv::circle(b, {phone.x + phone.width / 2, phone.y + phone.height - 10}, 4, kWhite, -1, cv::LINE_AA);
    FitText(b, "SCAN ME", {16, b.rows - 52}, cv::FONT_HERSHEY_DUPLEX, 1.3, kWhite, 3, b.cols - 32);
    FitText(b, "open AR scan in the app", {16, b.rows - 20}, cv::FONT_HERSHEY_SIMPLEX, 0.6, p.light, 1,
            b.cols - 32);
    Frame(page, box, p, 3);
}

void DrawCopy(cv::Mat& page, cv::Rect box, const PageContent& c, const Palette& p) {
    cv::Mat t = page(box);
    t = t * 0.2 + p.light * 0.8;
    // The tagline on one line, or on two when one would print it too small.
    const int taglineFont = cv::FONT_HERSHEY_TRIPLEX | cv::FONT_ITALIC;
    const std::vector<std::string> words = Words(c.car.tagline);
    int top = 46;
    // A tagline 760 wide at 1.3 in a box of 500 would shrink to 1.3 * 460 / 760 = 0.79, so it is
    // split. A single word can't be split and just shrinks.
    if (FitScale(c.car.tagline, taglineFont, 1.3, 2, box.width - 40) < 0.9 && words.size() > 1) {
        std::string first, second;
        // The first line takes the extra word of an odd count: five words split into three and
        // two.
        for (size_t i = 0; i < words.size(); ++i)
            (i < (words.size() + 1) / 2 ? first : second) += words[i] + " ";
        FitText(t, first, {20, 40}, taglineFont, 1.1, p.dark, 2, box.width - 40);
        FitText(t, second, {20, 80}, taglineFont, 1.1, p.dark, 2, box.width - 40);
        top = 86;
    } else {
        FitText(t, c.car.tagline, {20, top}, taglineFont, 1.3, p.dark, 2, box.width - 40);
    }
    const int lineH = 27;
    const int columns = box.width > 700 ? 2 : 1;
    const int colW = (box.width - 20) / columns;
    const int firstY = top + 38;
    int col = 0, y = firstY;
    std::string section;
    for (const SpecLine& line : c.spec) {
        const std::string text = line.key + ": " + line.value;
        // Skipped when the text is over 1.25 times the column's text width. The test comes before
        // the heading is printed, so a section with no printable line gets no heading either.
        if (FitScale(text, cv::FONT_HERSHEY_SIMPLEX, 0.5, 1, colW - 40) < 0.4) continue;  // too long to print
        if (line.section != section) {
            // A heading moves to the next column unless a line fits under it too. In a box 400
            // high the limit is 392, so the last place for a heading is y 338.
            if (y + 2 * lineH > box.height - 8) {
                if (++col >= columns) break;
                y = firstY;
            }
            section = line.section;
            FitText(t, section, {20 + col * colW, y}, cv::FONT_HERSHEY_DUPLEX, 0.62, p.dark, 1, colW - 30);
            y += lineH;
        }
        if (y > box.height - 8) {
            // Past the last column the loop stops and the remaining lines are left out. A section
            // that carries on in a new column doesn't repeat its heading.
            if (++col >= columns) break;
            y = firstY;
        }
        FitText(t, text, {30 + col * colW, y}, cv::FONT_HERSHEY_SIMPLEX, 0.5, kBlack, 1, colW - 40);
        y += lineH;
    }
    Frame(page, box, p, 3);
}

void DrawTaglineBand(cv::Mat& page, cv::Rect box, const PageContent& c, const Palette& p, cv::RNG& r) {
    cv::Mat band = page(box);
    // Blends from the dark tone on the left towards an even mix with a second hue on the right.
    for (int x = 0; x < band.cols; ++x) {
        const double t = static_cast<double>(x) / band.cols;
        band.col(x).setTo(p.dark * (1.0 - 0.5 * t) + Hsv(p.hue + 60, 200, 70) * (0.5 * t));
    }
    for (int i = 0; i < 10; ++i) {
        const cv::Point a = DrawPoint(r, cv::Rect(0, 0, band.cols, band.rows));
        // Each corner has its own statement to fix the order of draws. Corners may fall outside
        // the band, where the view clips them.
        const cv::Point b = a + DrawOffset(r, band.rows / 2);
        const cv::Point d = a + DrawOffset(r, band.rows / 2);
        cv::fillConvexPoly(band, std::vector<cv::Point>{a, b, d}, p.accent * 0.6, cv::LINE_AA);
    }
    // Comes after the triangles, so the band uses the same number of draws with or without a
    // tagline picture.
    if (c.tagline.empty()) return;
    // The smaller ratio fits the whole picture inside the band: 2000x400 in 1000x100 gives 0.25,
    // so it becomes 500x100, centred at x 250.
    const double s = std::min(band.cols / static_cast<double>(c.tagline.cols),
                              band.rows / static_cast<double>(c.tagline.rows));
    cv::Mat fitted;
    cv::resize(c.tagline, fitted, cv::Size(), s, s, cv::INTER_AREA);
    const cv::Rect at((band.cols - fitted.cols) / 2, (band.rows - fitted.rows) / 2, fitted.cols, fitted.rows);
    cv::Mat dst = band(at);
    for (int y = 0; y < fitted.rows; ++y)
        for (int x = 0; x < fitted.cols; ++x) {
            // The pixel access relies on an 8-bit tagline with four channels and an 8-bit page
            // with three.
            const cv::Vec4b src = fitted.at<cv::Vec4b>(y, x);
            cv::Vec3b& o = dst.at<cv::Vec3b>(y, x);
            // Alpha 0 keeps the band and 255 replaces it; 200 at alpha 128 over 50 gives 125. The
            // products are computed as int, so they don't overflow a byte.
            for (int k = 0; k < 3; ++k)
                o[k] = static_cast<uint8_t>((src[k] * src[3] + o[k] * (255 - src[3])) / 255);
        }
}

void DrawFooter(cv::Mat& page, cv::Rect box, const Palette& p, cv::RNG& r, int number, int count) {
    cv::rectangle(page, box, p.dark, -1);
    // A strip of two rows of blocks of random widths and tones: a code that is the page's own and
    // has corners in two directions (a one-row bar code has none along its bars).
    const int end = box.x + box.width * 6 / 10;
    // The 20 pixels are the margins of 8 above and below plus the gap of 4 between rows. A footer
    // 70 high has rows of 25, at 8 and 37 from its top.
    const int rowH = (box.height - 20) / 2;
    for (int row = 0; row < 2; ++row) {
        int x = box.x + 16;
        while (x < end) {
            const int w = Draw(r, 6, 40);
            const int tone = Draw(r, 0, 3);
            const cv::Scalar colour = tone == 0 ? p.accent : (tone == 1 ? kWhite : p.mid);
            // The last block is cut at the strip's end to keep clear of the label. Its full width
            // still advances x, which ends the row.
            cv::rectangle(page, cv::Rect(x, box.y + 8 + row * (rowH + 4), std::min(w, end - x), rowH), colour,
                          -1);
            x += w + Draw(r, 4, 18);
        }
    }
    // A count of zero or less marks a page outside the numbered catalogue, which gets its number
    // without a total.
    const std::string label =
        count > 0 ? "ardeno catalogue  " + std::to_string(number) + " / " + std::to_string(count)
                  : "ardeno studies  " + std::to_string(number);
    FitText(page, label, {end + 30, box.y + box.height / 2 + 12}, cv::FONT_HERSHEY_DUPLEX, 1.0, p.light, 2,
            box.x + box.width - end - 50);
}

}  // namespace ardeno::pagegen
