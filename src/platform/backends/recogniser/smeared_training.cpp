// Smeared looks: the page reduced to its working size, smeared by a line kernel along each
// direction and trained as a page of its own (same name, so the same deterministic views).
#include "platform/backends/recogniser/smeared_training.h"

#include <cmath>

#include <opencv2/imgproc.hpp>

#include "platform/backends/recogniser/page_training.h"

namespace ardeno::recogniser {

void Smear(cv::Mat& image, double length, double angle) {
    const int n = static_cast<int>(std::ceil(length)) | 1;
    cv::Mat kernel = cv::Mat::zeros(n, n, CV_32F);
    const cv::Point2d c(n / 2, n / 2),
        d(std::cos(angle) * (length - 1) / 2, std::sin(angle) * (length - 1) / 2);
    cv::line(kernel, c - d, c + d, cv::Scalar(1), 1, cv::LINE_AA);
    kernel /= cv::sum(kernel)[0];
    cv::filter2D(image, image, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REFLECT);
}

std::vector<PageTarget> TrainSmearedLooks(const cv::Mat& pageGrey, const std::string& name) {
    const int width = std::max(1, cvRound(kWorkHeight * static_cast<double>(pageGrey.cols) / pageGrey.rows));
    cv::Mat work;
    cv::resize(pageGrey, work, cv::Size(width, kWorkHeight), 0, 0, cv::INTER_AREA);
    std::vector<PageTarget> looks;
    for (int d = 0; d < kSmearDirections; ++d) {
        cv::Mat smeared = work.clone();
        Smear(smeared, kSmearShare * kWorkHeight, d * CV_PI / kSmearDirections);
        looks.push_back(TrainPage(smeared, name));
    }
    return looks;
}

}  // namespace ardeno::recogniser
