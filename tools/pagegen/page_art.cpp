// Drawing of the catalogue pages: background field, generative layer, header, picture area,
// blueprint and map panels, text block and footer, all from a per-car random generator.
#include "page_art.h"

#include <cmath>
#include <string>

#include <opencv2/imgproc.hpp>

namespace ardeno::pagegen {

namespace {

uint64_t SeedOf(const std::string& text) {
    uint64_t h = 1469598103934665603ULL;
    for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ULL;
    return h;
}

cv::Scalar Hsv(double h, double s, double v) {
    cv::Mat px(1, 1, CV_8UC3, cv::Scalar(std::fmod(h, 180.0), s, v)), bgr;
    cv::cvtColor(px, bgr, cv::COLOR_HSV2BGR);
    const cv::Vec3b c = bgr.at<cv::Vec3b>(0, 0);
    return cv::Scalar(c[0], c[1], c[2]);
}

struct Palette {
    double hue;
    cv::Scalar dark, mid, light, accent, body, glass;
};

Palette PaletteFor(cv::RNG& r) {
    Palette p;
    p.hue = r.uniform(0.0, 180.0);
    p.dark = Hsv(p.hue, 180, 55);
    p.mid = Hsv(p.hue + 10, 120, 150);
    p.light = Hsv(p.hue + 20, 40, 235);
    p.accent = Hsv(p.hue + 90, 220, 230);
    p.body = Hsv(p.hue + r.uniform(40, 140), 200, 190);
    p.glass = Hsv(105, 60, 70);
    return p;
}

void Text(cv::Mat& img, const std::string& s, cv::Point at, int font, double scale, cv::Scalar colour,
          int thick) {
    cv::putText(img, s, at, font, scale, colour, thick, cv::LINE_AA);
}

// Dense, non-repeating shapes over the whole page: the main source of distinct corners.
void GenerativeLayer(cv::Mat& page, cv::RNG& r, const Palette& p) {
    const int style = r.uniform(0, 3);
    for (int batch = 0; batch < 4; ++batch) {
        cv::Mat layer = page.clone();
        for (int i = 0; i < 180; ++i) {
            const cv::Point c(r.uniform(0, page.cols), r.uniform(0, page.rows));
            const cv::Scalar colour =
                Hsv(p.hue + r.uniform(-40, 100), r.uniform(60, 255), r.uniform(40, 255));
            const int size = r.uniform(10, 90);
            const int kind = (r.uniform(0, 4) == 0) ? r.uniform(0, 4) : style;
            if (kind == 0) {
                std::vector<cv::Point> tri{c, c + cv::Point(r.uniform(-size, size), r.uniform(-size, size)),
                                           c + cv::Point(r.uniform(-size, size), r.uniform(-size, size))};
                cv::fillConvexPoly(layer, tri, colour, cv::LINE_AA);
            } else if (kind == 1) {
                cv::circle(layer, c, size / 2, colour, r.uniform(0, 3) ? r.uniform(3, 12) : -1, cv::LINE_AA);
            } else if (kind == 2) {
                cv::rectangle(layer, cv::Rect(c.x, c.y, size, r.uniform(8, size)), colour, -1, cv::LINE_AA);
            } else {
                cv::ellipse(layer, c, cv::Size(size, size / 2), r.uniform(0, 180), 0, r.uniform(90, 360),
                            colour, r.uniform(3, 10), cv::LINE_AA);
            }
        }
        cv::addWeighted(layer, 0.55 + 0.1 * batch, page, 0.45 - 0.1 * batch, 0, page);
    }
}

// Where the panels go on this page: the order and sizes differ from car to car so that no two
// pages share their layout (shared layout makes pages look alike to the recogniser).
struct Layout {
    cv::Rect blueprint, map, text;
    cv::Point brand, name, type;
};

Layout LayoutFor(cv::RNG& r) {
    Layout l;
    const int split = 70 + r.uniform(470, 640);
    const int top = 840 + r.uniform(0, 30);
    const int height = r.uniform(440, 520);
    cv::Rect left(70, top, split - 70 - 20, height), right(split, top, 1170 - split, height);
    if (r.uniform(0, 2)) std::swap(left, right);
    l.blueprint = left;
    l.map = right;
    const int textTop = top + height + 20;
    l.text = cv::Rect(70, textTop, 1100, 1650 - textTop);
    l.brand = cv::Point(r.uniform(60, 700), r.uniform(90, 110));
    l.name = cv::Point(r.uniform(60, 260), r.uniform(180, 200));
    l.type = cv::Point(l.brand.x < 380 ? r.uniform(420, 700) : r.uniform(60, 120), r.uniform(95, 135));
    return l;
}

void Header(cv::Mat& page, const CarSpec& car, const Palette& p, const Layout& l, cv::RNG& r) {
    cv::rectangle(page, cv::Rect(40, 40, 1160, 190), p.dark, -1);
    for (int i = 0; i < 14; ++i)
        cv::line(page, cv::Point(860 + r.uniform(0, 320), 40), cv::Point(760 + r.uniform(0, 420), 230),
                 p.accent, r.uniform(2, 7), cv::LINE_AA);
    Text(page, "ARDENO", l.brand, cv::FONT_HERSHEY_DUPLEX, 1.6, p.accent, 3);
    Text(page, car.displayName, l.name, cv::FONT_HERSHEY_TRIPLEX, car.displayName.size() > 10 ? 2.4 : 3.0,
         cv::Scalar(255, 255, 255), 5);
    Text(page, car.typeLine, l.type, cv::FONT_HERSHEY_SIMPLEX, 1.1, p.light, 2);
}

void Picture(cv::Mat& page, const CarSpec& car, const cv::Mat& render, const Palette& p) {
    cv::Mat area = page(kPictureArea);
    for (int y = 0; y < area.rows; ++y) {
        const double t = static_cast<double>(y) / area.rows;
        area.row(y).setTo(p.light * (1.0 - 0.45 * t) + p.mid * (0.45 * t));
    }
    cv::ellipse(area, cv::Point(area.cols / 2, area.rows - 60), cv::Size(area.cols * 4 / 10, 40), 0, 0, 360,
                p.mid * 0.6, -1, cv::LINE_AA);
    if (!render.empty()) {
        cv::Mat fitted;
        const double s = std::min(area.cols / static_cast<double>(render.cols),
                                  area.rows / static_cast<double>(render.rows));
        cv::resize(render, fitted, cv::Size(), s, s, cv::INTER_AREA);
        const cv::Rect at((area.cols - fitted.cols) / 2, (area.rows - fitted.rows) / 2, fitted.cols,
                          fitted.rows);
        if (fitted.channels() == 4) {
            std::vector<cv::Mat> ch;
            cv::split(fitted, ch);
            cv::Mat rgb;
            cv::merge(std::vector<cv::Mat>{ch[0], ch[1], ch[2]}, rgb);
            rgb.copyTo(area(at), ch[3]);
        } else {
            fitted.copyTo(area(at));
        }
    } else {
        DrawCarSide(area, cv::Rect(60, 40, area.cols - 120, area.rows - 70), car, p.body, p.glass, false);
    }
    cv::rectangle(page, kPictureArea, p.dark, 6);
}

void Blueprint(cv::Mat& page, const CarSpec& car, const Palette& p, cv::Rect box, cv::RNG& r) {
    cv::Mat b = page(box);
    b.setTo(Hsv(110 + r.uniform(-8, 8), 200, 90));
    const cv::Scalar line(255, 230, 200), faint(190, 150, 110);
    for (int x = 0; x < b.cols; x += r.uniform(30, 55)) cv::line(b, {x, 0}, {x, b.rows}, faint, 1);
    for (int y = 0; y < b.rows; y += r.uniform(30, 55)) cv::line(b, {0, y}, {b.cols, y}, faint, 1);
    const int w = b.cols - 60;
    DrawCarSide(b, cv::Rect(30, 60, w, 220), car, line, faint, true, 2);
    auto dim = [&](cv::Point a, cv::Point c, const std::string& label) {
        cv::arrowedLine(b, a, c, line, 2, cv::LINE_AA, 0, 0.04);
        cv::arrowedLine(b, c, a, line, 2, cv::LINE_AA, 0, 0.04);
        Text(b, label, (a + c) / 2 + cv::Point(-40, -8), cv::FONT_HERSHEY_SIMPLEX, 0.7, line, 2);
    };
    dim({30, 320}, {30 + w, 320}, std::to_string(car.lengthMm) + " mm");
    dim({80, 380}, {80 + w * car.wheelbaseMm / car.lengthMm, 380}, std::to_string(car.wheelbaseMm));
    // Front view outline: width and height.
    const int fw = 160 * car.widthMm / 1900, fh = 130 * car.heightMm / 1900;
    const cv::Point fc(w - 120, b.rows - 40);
    cv::rectangle(b, cv::Rect(fc.x - fw / 2, fc.y - fh, fw, fh), line, 2, cv::LINE_AA);
    cv::rectangle(b, cv::Rect(fc.x - fw / 3, fc.y - fh + 8, fw * 2 / 3, fh / 3), faint, 2, cv::LINE_AA);
    Text(b, "W " + std::to_string(car.widthMm), {fc.x - fw / 2, fc.y + 28}, cv::FONT_HERSHEY_SIMPLEX, 0.6,
         line, 1);
    Text(b, "H " + std::to_string(car.heightMm), {40, 460}, cv::FONT_HERSHEY_SIMPLEX, 0.8, line, 2);
    for (int i = 0; i < 12; ++i)
        cv::circle(b, {r.uniform(20, b.cols - 20), r.uniform(20, b.rows - 20)}, r.uniform(4, 16), line, 1,
                   cv::LINE_AA);
    cv::rectangle(page, box, p.dark, 4);
}

void Map(cv::Mat& page, const Palette& p, cv::Rect box, cv::RNG& r) {
    cv::Mat m = page(box);
    m.setTo(Hsv(p.hue + 60, 30, 225));
    for (int i = 0; i < 30; ++i) {
        const cv::Rect block(r.uniform(0, m.cols - 40), r.uniform(0, m.rows - 40), r.uniform(20, 90),
                             r.uniform(20, 90));
        cv::rectangle(m, block, Hsv(p.hue + r.uniform(30, 90), r.uniform(30, 120), r.uniform(150, 230)), -1);
    }
    std::vector<cv::Point> river;
    for (int x = -10; x <= m.cols + 10; x += 20)
        river.push_back(
            {x, 260 + cvRound(90 * std::sin(x * 0.012 + r.uniform(0.0, 0.2)) + r.uniform(-12, 12))});
    cv::polylines(m, river, false, cv::Scalar(200, 150, 80), 22, cv::LINE_AA);
    for (int i = 0; i < 16; ++i) {
        std::vector<cv::Point> road{{r.uniform(0, m.cols), r.uniform(0, m.rows)}};
        for (int k = 0; k < 4; ++k)
            road.push_back(road.back() + cv::Point(r.uniform(-160, 160), r.uniform(-160, 160)));
        cv::polylines(m, road, false, cv::Scalar(250, 250, 250), r.uniform(5, 12), cv::LINE_AA);
        cv::polylines(m, road, false, p.accent * 0.7, 2, cv::LINE_AA);
    }
    for (int i = 0; i < 8; ++i) {
        std::string name;
        for (int k = r.uniform(4, 9); k > 0; --k)
            name += static_cast<char>((k == 0 ? 'A' : 'a') + r.uniform(0, 26));
        name[0] = static_cast<char>(std::toupper(name[0]));
        Text(m, name, {r.uniform(10, m.cols - 120), r.uniform(30, m.rows - 10)},
             cv::FONT_HERSHEY_COMPLEX_SMALL, 1.0, cv::Scalar(40, 40, 40), 1);
    }
    cv::circle(m, {r.uniform(40, m.cols - 40), r.uniform(40, m.rows - 40)}, 18, cv::Scalar(40, 40, 220), -1,
               cv::LINE_AA);
    cv::rectangle(page, box, p.dark, 4);
}

void TextBlock(cv::Mat& page, const CarSpec& car, const Palette& p, cv::Rect box, cv::RNG& r) {
    cv::Mat t = page(box);
    t = t * 0.25 + p.light * 0.75;
    Text(t, car.tagline, {24, 58}, cv::FONT_HERSHEY_TRIPLEX | cv::FONT_ITALIC, 1.5, p.dark, 2);
    const std::string lines[] = {
        "The " + car.displayName + " is the " + car.typeLine + " of the Ardeno range.",
        "Length " + std::to_string(car.lengthMm) + " mm, width " + std::to_string(car.widthMm) +
            " mm, height " + std::to_string(car.heightMm) + " mm.",
        "Wheelbase " + std::to_string(car.wheelbaseMm) + " mm. Scan this page to see it in your room.",
        "Paint it, turn it, sit inside: the whole car on one page.",
    };
    for (int i = 0; i < 4; ++i)
        Text(t, lines[i], {24, std::min(t.rows - 8, 106 + i * 34)}, cv::FONT_HERSHEY_SIMPLEX, 0.85,
             cv::Scalar(35, 35, 35), 2);
    for (int i = 0; i < 5; ++i)
        cv::rectangle(t, cv::Rect(900 + i * 34, 20 + r.uniform(0, 40), 26, t.rows / 2),
                      Hsv(p.hue + i * 25, 200, 200), -1);
}

void Footer(cv::Mat& page, const Palette& p, cv::RNG& r, int number, int count) {
    const int y0 = 1665;
    cv::rectangle(page, cv::Rect(40, y0, 1160, 60), p.dark, -1);
    int x = 60;
    while (x < 760) {
        const int w = r.uniform(2, 11);
        cv::rectangle(page, cv::Rect(x, y0 + 10, w, 40), cv::Scalar(250, 250, 250), -1);
        x += w + r.uniform(3, 12);
    }
    Text(page, "ardeno catalogue  " + std::to_string(number) + " / " + std::to_string(count), {800, y0 + 42},
         cv::FONT_HERSHEY_SIMPLEX, 0.9, p.light, 2);
}

cv::Mat DrawPage(const CarSpec& car, const cv::Mat& render, int number, int count, uint64_t seed) {
    cv::RNG r(seed);
    const Palette p = PaletteFor(r);
    cv::Mat page(kPageSize, CV_8UC3);
    for (int y = 0; y < page.rows; ++y) {
        const double t = static_cast<double>(y) / page.rows;
        page.row(y).setTo(p.light * (1 - t) + p.mid * t);
    }
    GenerativeLayer(page, r, p);
    const Layout layout = LayoutFor(r);
    Header(page, car, p, layout, r);
    Picture(page, car, render, p);
    Blueprint(page, car, p, layout.blueprint, r);
    Map(page, p, layout.map, r);
    TextBlock(page, car, p, layout.text, r);
    Footer(page, p, r, number, count);
    return page;
}

}  // namespace

cv::Mat DrawCataloguePage(const CarSpec& car, const cv::Mat& render, int pageNumber, int pageCount) {
    return DrawPage(car, render, pageNumber, pageCount, SeedOf(car.model));
}

cv::Mat DrawExtraPage(int index) {
    cv::RNG r(SeedOf("extra") + static_cast<uint64_t>(index) * 7919);
    static const char* styles[] = {"hatchback", "mpv", "suv", "sedan", "sports"};
    CarSpec car;
    car.model = "Extra" + std::to_string(index);
    car.displayName = "Concept " + std::to_string(index);
    car.typeLine = "Study Model";
    car.bodyStyle = styles[r.uniform(0, 5)];
    car.lengthMm = r.uniform(3700, 4900);
    car.widthMm = r.uniform(1650, 1950);
    car.heightMm = r.uniform(1380, 1880);
    car.wheelbaseMm = car.lengthMm * r.uniform(58, 64) / 100;
    car.tagline = "A study in form number " + std::to_string(index) + ".";
    return DrawPage(car, {}, index, 0, SeedOf(car.model));
}

}  // namespace ardeno::pagegen
