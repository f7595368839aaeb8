// A page held in the hand is seldom flat: it bows in an arc across its width or down its length.
// The curl is that arc on top of the page's homography: a page point (x, y) is seen where the
// homography puts (x + across * sin(pi y / h), y + along * sin(pi x / w)), so the corners stay
// where the homography puts them and the middle bulges. Fitted to a detection's matches when the
// flat fit leaves the page's look in doubt.
#pragma once

#include <array>
#include <vector>

#include <opencv2/core.hpp>

namespace ardeno::recogniser {

struct PageCurl {
    double along = 0;   // shift of y at mid-width, in work pixels
    double across = 0;  // shift of x at mid-height, in work pixels
    bool Flat() const { return along == 0 && across == 0; }
    cv::Point2f Apply(cv::Point2f p, cv::Size work) const;
};

// Where the middle of a page whose corners are seen at `corners` (top-left, top-right,
// bottom-right, bottom-left) lies in the frame: the centre bulged by the curl, carried by the
// homography the corners fix. For a flat page, where the diagonals cross.
cv::Point2f SeenMiddle(const std::array<cv::Point2f, 4>& corners, cv::Size work, const PageCurl& curl);

struct CurledFit {
    cv::Matx33d workToFrame;
    PageCurl curl;
    int inliers = 0;  // matches within a few pixels of the curled fit
};

// Alternates the curl (least squares on the matches' residuals in page space) and the homography
// (least squares on the curled page points), over the matches the current model places closely,
// starting from a flat fit. Returns the flat fit unchanged when the curl places fewer matches.
CurledFit FitCurl(const cv::Matx33d& flat, const std::vector<cv::Point2f>& work,
                  const std::vector<cv::Point2f>& frame, cv::Size workSize);

}  // namespace ardeno::recogniser
