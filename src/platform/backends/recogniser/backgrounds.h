// Photo-like backgrounds for synthetic page views: a wooden desk, cloth, clutter of objects,
// and other printed pages (text columns, photos, charts) that are not catalogue pages. Used by
// page training and by the synthetic views of the tests, benchmarks and demo video.
// Deterministic for a given random generator state; never reads files.
#pragma once

#include <opencv2/core.hpp>

namespace ardeno::recogniser {

enum class BackgroundKind { Desk, Cloth, Clutter, PrintedPage, Count };

// A BGR image of the given size.
cv::Mat MakeBackground(cv::Size size, BackgroundKind kind, cv::RNG& random);

// A printed-looking page that is none of the catalogue pages (columns of text, boxes, a picture).
cv::Mat MakeForeignPage(cv::Size size, cv::RNG& random);

}  // namespace ardeno::recogniser
