// ardeno-pagegen: writes the thirteen catalogue pages (PNG, 150 dpi A4) and the printable PDF from
// the app's content (specification, template, tagline) and the rendered pictures of the cars,
// then trains the recogniser on them and prints each page's recognition score. With --extra N it
// writes N made-up pages instead (for the growth benchmark; never into content/).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "catalogue_pdf.h"
#include "page_art.h"
#include "platform/page_recogniser.h"

namespace {

// Turns the command line into one of two runs. The normal run loads, draws and saves one page per
// catalogue car, keeps the images in memory for the PDF, and then builds a recogniser from the
// saved PNG files to print a table of scores. The extra run only writes made-up pages and ends
// before the catalogue is touched. The first failure prints one line and ends the program with 1,
// while a bad command line ends it with 2.
int Usage() {
    std::fprintf(
        stderr,
        "usage: ardeno-pagegen [--out DIR] [--content DIR] [--renders DIR] [--cache DIR] [--no-score]\n"
        "       ardeno-pagegen --extra N --out DIR\n"
        "Writes the catalogue pages <Model>.png and ArdenoCatalogue.pdf (default DIR: content/pages)\n"
        "from the content (default: the source tree's content), using <renders>/<Model>.png as the\n"
        "hero picture where it exists (else a drawn side view), and prints page scores.\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    using namespace ardeno;
    // Both defaults come from the source tree separately, so giving --content alone does not move
    // the output.
    fs::path out = fs::path(ARDENO_SOURCE_DIR) / "content" / "pages";
    fs::path content = fs::path(ARDENO_SOURCE_DIR) / "content";
    fs::path renders, cache;
    bool score = true;
    // A negative value means the option was not given, so --extra 0 still selects the extra run
    // and writes nothing.
    int extra = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but comes last matches no branch below and ends in the
        // usage text.
        const bool hasValue = i + 1 < argc;
        if (a == "--out" && hasValue)
            out = argv[++i];
        else if (a == "--content" && hasValue)
            content = argv[++i];
        else if (a == "--renders" && hasValue)
            renders = argv[++i];
        else if (a == "--cache" && hasValue)
            cache = argv[++i];
        else if (a == "--extra" && hasValue)
            extra = std::atoi(argv[++i]);
        else if (a == "--no-score")
            score = false;
        else
            return Usage();
    }
    // With the error code this call does not throw; a directory that could not be made shows up as
    // a failed page write.
    std::error_code ec;
    fs::create_directories(out, ec);
    if (extra >= 0) {
        for (int i = 0; i < extra; ++i) {
            // Adding 10000 and dropping the first digit pads with zeros: 7 becomes "10007", then
            // "0007", giving Extra0007.png.
            const fs::path file = out / ("Extra" + std::to_string(10000 + i).substr(1) + ".png");
            // Pages already there are kept, so a later run with a larger N draws only the ones
            // that are absent.
            if (fs::exists(file)) continue;
            if (!cv::imwrite(file.string(), pagegen::DrawExtraPage(i))) {
                std::fprintf(stderr, "%s: cannot write the page\n", file.c_str());
                return 1;
            }
        }
        std::printf("%d extra pages in %s\n", extra, out.c_str());
        return 0;
    }
    const auto& cars = pagegen::CatalogueCars();
    std::vector<cv::Mat> pages;
    std::vector<PageFile> files;
    // One entry per car in the same order as files; the score table looks it up by the
    // recogniser's page number, so the two orders have to agree.
    std::vector<bool> rendered;
    for (size_t i = 0; i < cars.size(); ++i) {
        const fs::path renderFile = renders.empty() ? fs::path() : renders / (cars[i].model + ".png");
        // A car without a render falls back to the drawn side view, but a render that exists and
        // cannot be read stops the run in LoadPageContent.
        rendered.push_back(!renderFile.empty() && fs::exists(renderFile));
        pagegen::PageContent pageContent;
        std::string error;
        if (!pagegen::LoadPageContent(content, cars[i], rendered.back() ? renderFile : fs::path(),
                                      &pageContent, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        pages.push_back(
            pagegen::DrawCataloguePage(pageContent, static_cast<int>(i) + 1, static_cast<int>(cars.size())));
        const fs::path file = out / (cars[i].model + ".png");
        // PNG is lossless at every level, so 9 costs only time and leaves the pixels as drawn.
        if (!cv::imwrite(file.string(), pages.back(), {cv::IMWRITE_PNG_COMPRESSION, 9})) {
            std::fprintf(stderr, "%s: cannot write the page\n", file.c_str());
            return 1;
        }
        files.push_back({cars[i].model, file});
    }
    // Reached only when every page was drawn and saved, so a failing car leaves the PDF unwritten.
    const std::string pdfError = pagegen::WriteCataloguePdf(out / "ArdenoCatalogue.pdf", pages);
    if (!pdfError.empty()) {
        std::fprintf(stderr, "%s\n", pdfError.c_str());
        return 1;
    }
    std::printf("wrote %zu pages and ArdenoCatalogue.pdf to %s\n", pages.size(), out.c_str());
    if (!score) return 0;
    PageRecogniserOptions options;
    options.cacheDir = cache;
    PageRecogniserLoad load = PageRecogniser::FromFiles(files, options);
    // The pages and the PDF are already on disk here; the exit code reports only that scoring
    // failed.
    if (!load) {
        std::fprintf(stderr, "%s\n", load.error.c_str());
        return 1;
    }
    std::printf("%-16s %6s %6s %9s %7s %9s %6s\n", "page", "score", "points", "coverage", "repeat",
                "distinct", "picture");
    for (int p = 0; p < load.recogniser->PageCount(); ++p) {
        // The three ratios are multiplied by 100 for the table, so a coverage of 0.85 prints as
        // 85%.
        const PageQuality q = load.recogniser->Quality(p);
        std::printf("%-16s %6.1f %6d %8.0f%% %6.0f%% %8.0f%% %7s\n", load.recogniser->PageName(p).c_str(),
                    q.Score(), q.keptPoints, 100 * q.coverage, 100 * q.repeatability, 100 * q.distinctness,
                    rendered[static_cast<size_t>(p)] ? "render" : "drawn");
    }
    return 0;
}
