// Catalogue PDF through cairo: one A4 page per image, scaled to the full page. The pages go in as
// JPEG (quality 85: well under the lossless size, no visible loss at print size).
#include "catalogue_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstring>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace ardeno::pagegen {

namespace {

// Paints each page image over a whole A4 page of a cairo PDF surface and reports failure as text.
// A page is converted to cairo's 32-bit pixels and wrapped in an image surface, and a JPEG
// encoding of the same picture is attached to it for the PDF backend to embed. Those JPEG bytes
// live on the heap and belong to cairo once attached, which releases them through FreeBytes.
// Drawing errors collect in the surface status, which is read once at the end.
void FreeBytes(void* bytes) {
    delete static_cast<std::vector<uint8_t>*>(bytes);
}

}  // namespace

std::string WriteCataloguePdf(const std::filesystem::path& file, const std::vector<cv::Mat>& pages) {
    constexpr double kA4Width = 595.2756, kA4Height = 841.8898;  // points
    cairo_surface_t* pdf = cairo_pdf_surface_create(file.c_str(), kA4Width, kA4Height);
    if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(pdf);
        return file.string() + ": cannot create the PDF";
    }
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_TITLE, "Ardeno Catalogue");
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATOR, "ardeno-pagegen");
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATE_DATE, "2024-01-01T00:00:00");
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_MOD_DATE, "2024-01-01T00:00:00");
    cairo_t* cr = cairo_create(pdf);
    for (const cv::Mat& page : pages) {
        cv::Mat bgra;
        cv::cvtColor(page, bgra, cv::COLOR_BGR2BGRA);
        const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, bgra.cols);
        std::vector<unsigned char> pixels(static_cast<size_t>(stride) * bgra.rows);
        // Rows are copied one at a time because cairo chooses the stride, which may be wider than
        // the four bytes per pixel.
        for (int y = 0; y < bgra.rows; ++y)
            std::memcpy(&pixels[static_cast<size_t>(stride) * y], bgra.ptr(y),
                        static_cast<size_t>(bgra.cols) * 4);
        // The surface uses the vector's memory in place, so pixels has to outlive it; the surface
        // is destroyed at the end of the same pass.
        cairo_surface_t* image = cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_RGB24,
                                                                     bgra.cols, bgra.rows, stride);
        auto* jpeg = new std::vector<uint8_t>;
        cv::imencode(".jpg", page, *jpeg, {cv::IMWRITE_JPEG_QUALITY, 85});
        cairo_surface_set_mime_data(image, CAIRO_MIME_TYPE_JPEG, jpeg->data(), jpeg->size(), FreeBytes, jpeg);
        cairo_save(cr);
        // One image pixel is one unit here, so a 1240x1754 page is scaled by about 0.480 both
        // ways. The save and restore keep the scales from multiplying from page to page.
        cairo_scale(cr, kA4Width / bgra.cols, kA4Height / bgra.rows);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_show_page(cr);
        cairo_surface_destroy(image);
    }
    cairo_destroy(cr);
    cairo_surface_finish(pdf);
    // Finishing writes out the rest of the file, so only now does the status cover write errors;
    // it must be read before the surface is destroyed.
    const cairo_status_t status = cairo_surface_status(pdf);
    cairo_surface_destroy(pdf);
    return status == CAIRO_STATUS_SUCCESS ? std::string() : file.string() + ": cannot write the PDF";
}

}  // namespace ardeno::pagegen
