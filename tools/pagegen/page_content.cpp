// Reading a page's content: the specification text (sections split by "~" lines, a title line,
// then "key: value" lines), the template's price and paint list found by their keys, and the two
// pictures.
#include "page_content.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <opencv2/imgcodecs.hpp>

#include "cars/CarColor.h"

namespace ardeno::pagegen {

namespace {

// Collects what a page says about one car into a PageContent, stopping at the first fault.
// LoadPageContent reads the specification, then the template, then the tagline picture and, when a
// path is given, the render. Each step writes straight into the output, so after a failure it may
// be partly filled and should not be used. The template is not parsed as JSON: its price and
// paints are found by searching the text for quoted keys.
bool ReadText(const std::filesystem::path& file, std::string* text, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = file.string() + ": cannot read the file";
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    return true;
}

// Carriage returns count as blanks because the files are opened in binary mode, where Windows line
// ends keep theirs. A line of blanks alone gives an empty string.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    const size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// An empty section means that the next non-blank line is a title. The lines "~", "Engine", "Type:
// Petrol" therefore give the entry {Engine, Type, Petrol}. A file need not begin with "~", since
// the section starts out empty.
bool ParseSpec(const std::filesystem::path& file, const std::string& text, std::vector<SpecLine>* out,
               std::string* error) {
    std::istringstream in(text);
    std::string line, section;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank lines are counted too, so the number in an error matches the line in an editor.
        ++number;
        line = Trim(line);
        if (line.empty()) continue;
        if (line == "~") {
            section.clear();
            continue;
        }
        if (section.empty()) {
            section = line;
            continue;
        }
        // Only the first colon splits the line, so "Ratio: 3:1" keeps "3:1" as its value.
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            *error = file.string() + ":" + std::to_string(number) + ": expected \"key: value\"";
            return false;
        }
        out->push_back({section, Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))});
    }
    if (out->empty()) {
        *error = file.string() + ":1: no specification lines";
        return false;
    }
    return true;
}

int LineOf(const std::string& text, size_t at) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// The string value of "key": "value" in the template text.
bool StringField(const std::string& text, const std::string& key, std::string* value) {
    // The quotes are part of the search, so a longer key that merely contains this one does not
    // match.
    const size_t at = text.find("\"" + key + "\"");
    if (at == std::string::npos) return false;
    // The search starts after the colon, which skips the quote that closes the key.
    const size_t open = text.find('"', text.find(':', at) + 1);
    const size_t close = text.find('"', open + 1);
    if (open == std::string::npos || close == std::string::npos) return false;
    *value = text.substr(open + 1, close - open - 1);
    return true;
}

bool ParsePaints(const std::filesystem::path& file, const std::string& text, std::vector<Swatch>* out,
                 std::string* error) {
    const size_t at = text.find("\"CarColorList\"");
    // A failed search is passed on as npos, so the single check on close covers a missing key, a
    // missing "[" and a missing "]".
    const size_t open = at == std::string::npos ? at : text.find('[', at);
    const size_t close = open == std::string::npos ? open : text.find(']', open);
    if (close == std::string::npos) {
        *error = file.string() + ":1: no \"CarColorList\"";
        return false;
    }
    // The matched style is kept as a pointer into this vector, so it has to stay alive and
    // unchanged through the loop.
    const std::vector<ColorStyle> palette = CarColor::ColorStyleList();
    // Each pass starts at an opening quote and leaves q on the closing one, so the next search
    // finds the next name. When no quote is left, q is npos, which is larger than close and ends
    // the loop.
    for (size_t q = text.find('"', open); q < close; q = text.find('"', q + 1)) {
        const size_t end = text.find('"', q + 1);
        const std::string type = text.substr(q + 1, end - q - 1);
        const ColorStyle* style = nullptr;
        for (const ColorStyle& s : palette) {
            std::string packed;
            // Template names have no spaces, so they are compared with the palette name stripped
            // of its own: "Sky Blue" matches "SkyBlue".
            for (char c : s.ColorName.value_or(""))
                if (c != ' ') packed += c;
            if (packed == type) style = &s;
        }
        if (!style) {
            *error =
                file.string() + ":" + std::to_string(LineOf(text, q)) + ": unknown paint \"" + type + "\"";
            return false;
        }
        const bool twoTone = type.find("TwoTone") != std::string::npos;
        std::string name = *style->ColorName;
        // Cuts the nine characters of " Two Tone" off the end, so "Red Two Tone" becomes "Red";
        // this relies on two-tone palette names ending that way.
        if (twoTone) name = name.substr(0, name.size() - std::string(" Two Tone").size());
        // Blue goes first because OpenCV pictures are drawn in BGR order.
        out->push_back({name, cv::Scalar(style->color.b, style->color.g, style->color.r), twoTone});
        q = end;
    }
    if (out->empty()) {
        *error = file.string() + ":" + std::to_string(LineOf(text, open)) + ": the paint list is empty";
        return false;
    }
    return true;
}

}  // namespace

bool LoadPageContent(const std::filesystem::path& contentDir, const CarSpec& car,
                     const std::filesystem::path& renderFile, PageContent* out, std::string* error) {
    out->car = car;
    const std::filesystem::path specFile = contentDir / "Specs" / (car.model + ".txt");
    const std::filesystem::path templateFile = contentDir / "templates" / "Cars" / (car.model + ".json");
    std::string specText, templateText;
    if (!ReadText(specFile, &specText, error) || !ParseSpec(specFile, specText, &out->spec, error))
        return false;
    if (!ReadText(templateFile, &templateText, error) ||
        !ParsePaints(templateFile, templateText, &out->swatches, error))
        return false;
    if (!StringField(templateText, "CarPrice", &out->price)) {
        *error = templateFile.string() + ":1: no \"CarPrice\"";
        return false;
    }
    const std::filesystem::path taglineFile = contentDir / "Taglines" / ("Tagline_" + car.model + ".png");
    out->tagline = cv::imread(taglineFile.string(), cv::IMREAD_UNCHANGED);
    // imread gives an empty picture on failure, and the unchanged mode keeps the alpha channel, so
    // four channels mean that transparency is present.
    if (out->tagline.empty() || out->tagline.channels() != 4) {
        *error = taglineFile.string() + ": not a readable picture with transparency";
        return false;
    }
    // An empty path means no render is wanted and is no error; a path that cannot be read is one.
    if (!renderFile.empty()) {
        out->render = cv::imread(renderFile.string(), cv::IMREAD_UNCHANGED);
        if (out->render.empty()) {
            *error = renderFile.string() + ": not a readable picture";
            return false;
        }
    }
    return true;
}

}  // namespace ardeno::pagegen
