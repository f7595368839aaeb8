// Tracking across a sequence: a page found once stays found (one Found event) and close to its
// true corners while the camera moves, and is reported lost soon after it leaves the view;
// Reset forgets it without an event; a sequence whose frames change size keeps its page, with
// corners in each frame's own pixels; a page held steeply from the first frame is found within a
// few frames, and one half under a hand from the first frame at once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "recogniser_support.h"

namespace ardeno {
namespace {

using testing::HalfCoveredView;
using testing::MaxCornerError;
using testing::PageImages;
using testing::SharedRecogniser;

// Feeds rendered clips to Track frame by frame and checks the reported pages, their corners and
// the Found and Lost events. MovingView gives the camera position for a frame number, so the same
// number yields the same view. Track carries state from call to call and the recogniser is shared
// between tests, so each test calls Reset first and then passes rising times.
PageViewSpec MovingView(int frame) {
    PageViewSpec spec;
    spec.seed = 77;  // one background for the whole clip
    spec.background = ViewBackground::Desk;
    // The tilt grows from 10 degrees at frame 0 to 45.2 at frame 44, while roll, size and shift
    // change along with it.
    spec.tiltDegrees = 10 + frame * 0.8;
    spec.tiltAxisDegrees = 30;
    spec.rollDegrees = frame * 0.4;
    spec.heightShare = 0.8 + frame * 0.004;
    spec.shiftX = -0.05 + frame * 0.002;
    spec.noiseSigma = 2;
    return spec;
}

TEST(PageTracking, AFoundPageStaysFoundWhileTheCameraMovesAndIsLostWhenItLeaves) {
    PageRecogniser& recogniser = SharedRecogniser();
    recogniser.Reset();
    const int page = 5;
    int foundEvents = 0, lostEvents = 0;
    for (int frame = 0; frame < 45; ++frame) {
        const PageView view = RenderPageView(PageImages()[page], MovingView(frame));
        // Times are in seconds at 30 frames per second.
        const TrackedFrame result = recogniser.Track(view.image.View(), frame / 30.0);
        for (const PageEvent& e : result.events) {
            EXPECT_EQ(e.pageId, page);
            (e.kind == PageEventKind::Found ? foundEvents : lostEvents) += 1;
        }
        SCOPED_TRACE("frame " + std::to_string(frame));
        // Holds from frame 0 on, so the page has to be found in the very first frame and may not
        // drop out in between.
        ASSERT_EQ(result.pages.size(), 1u);
        EXPECT_EQ(result.pages[0].pageId, page);
        EXPECT_LT(MaxCornerError(result.pages[0].corners, view.corners), 6.0);
    }
    EXPECT_EQ(foundEvents, 1);
    EXPECT_EQ(lostEvents, 0);

    // Stays -1 until a Lost event arrives, which also ends the loop; if none comes in 10 frames,
    // the lower bound below fails.
    int framesUntilLost = -1;
    for (int frame = 0; frame < 10 && framesUntilLost < 0; ++frame) {
        PageViewSpec empty = MovingView(45);
        const OwnedImage background = RenderBackground(empty);
        // The clock runs on from the clip: its last frame was at 44/30, this one starts at 45/30.
        const TrackedFrame result = recogniser.Track(background.View(), (45 + frame) / 30.0);
        // Counts from 1, so a loss reported in the first frame without the page gives 1.
        for (const PageEvent& e : result.events)
            if (e.kind == PageEventKind::Lost) framesUntilLost = frame + 1;
        if (framesUntilLost < 0) {
            EXPECT_EQ(result.pages.size(), 1u) << "held until lost";
        } else {
            // In the frame that carries the Lost event the page is already gone from the list.
            EXPECT_TRUE(result.pages.empty());
        }
    }
    EXPECT_GE(framesUntilLost, 1);
    EXPECT_LE(framesUntilLost, 4);
}

TEST(PageTracking, ResetForgetsTheTrackedPageWithoutEvents) {
    PageRecogniser& recogniser = SharedRecogniser();
    recogniser.Reset();
    const PageView view = RenderPageView(PageImages()[2], MovingView(0));
    ASSERT_EQ(recogniser.Track(view.image.View(), 0.0).pages.size(), 1u);
    // Without this, the next frame would still hold the page or report it lost, as the test above
    // shows; after it, both lists must be empty.
    recogniser.Reset();
    const OwnedImage background = RenderBackground(MovingView(0));
    const TrackedFrame after = recogniser.Track(background.View(), 1 / 30.0);
    EXPECT_TRUE(after.pages.empty());
    EXPECT_TRUE(after.events.empty());
}

TEST(PageTracking, AStillPageIsSteady) {
    PageRecogniser& recogniser = SharedRecogniser();
    recogniser.Reset();
    PageViewSpec spec = MovingView(10);
    PageCorners first{};
    double worst = 0;
    for (int frame = 0; frame < 30; ++frame) {
        spec.seed = static_cast<uint64_t>(frame);  // fresh sensor noise every frame, same background kind
        spec.background = ViewBackground::Cloth;
        const PageView view = RenderPageView(PageImages()[8], spec);
        const TrackedFrame result = recogniser.Track(view.image.View(), frame / 30.0);
        ASSERT_EQ(result.pages.size(), 1u);
        // The first ten frames let the tracker settle, and frame 10 becomes the reference.
        if (frame == 10) first = result.pages[0].corners;
        // Compares with the fixed reference and not with the previous frame, so a slow drift adds
        // up and is caught.
        if (frame > 10) worst = std::max(worst, MaxCornerError(result.pages[0].corners, first));
    }
    EXPECT_LT(worst, 1.0);
}

// A camera that switches resolution mid-sequence (or a folder of frames of mixed sizes): the page
// stays found without a lost event and its corners follow each frame's pixels.
TEST(PageTracking, APageStaysFoundWhenTheFramesChangeSize) {
    PageRecogniser& recogniser = SharedRecogniser();
    recogniser.Reset();
    const int sizes[][2] = {{640, 480},   {640, 480},   {320, 240},   {320, 240}, {1920, 1440},
                            {1920, 1440}, {4000, 3000}, {4000, 3000}, {640, 480}, {640, 480}};
    for (int frame = 0; frame < static_cast<int>(std::size(sizes)); ++frame) {
        PageViewSpec spec = MovingView(0);
        spec.width = sizes[frame][0];
        spec.height = sizes[frame][1];
        const PageView view = RenderPageView(PageImages()[2], spec);
        const TrackedFrame result = recogniser.Track(view.image.View(), frame / 30.0);
        SCOPED_TRACE("frame " + std::to_string(frame) + " at " + std::to_string(spec.width));
        for (const PageEvent& e : result.events) EXPECT_EQ(e.kind, PageEventKind::Found);
        ASSERT_EQ(result.pages.size(), 1u);
        EXPECT_EQ(result.pages[0].pageId, 2);
        const double pixelsPerVgaPixel = std::max(1.0, spec.width / 640.0);
        EXPECT_LT(MaxCornerError(result.pages[0].corners, view.corners), 5.0 * pixelsPerVgaPixel);
    }
    recogniser.Reset();
}

// Held at 66 to 70 degrees from the first frame, in a trembling hand: too steep for the plain
// search (see the still detection's steep views), found once a frame squeezed across its tilt is
// tried, one direction every other frame, so within the first ten frames, and then followed.
TEST(PageTracking, APageHeldSteeplyFromTheStartIsFoundWithinAFewFrames) {
    PageRecogniser& recogniser = SharedRecogniser();
    struct Start {
        double tilt, axis;
        int page;
    };
    for (const Start& start : {Start{70, 0, 8}, Start{68, 180, 4}, Start{70, 270, 1}}) {
        SCOPED_TRACE("tilt " + std::to_string(start.tilt) + ", axis " + std::to_string(start.axis));
        recogniser.Reset();
        int first = -1;
        for (int frame = 0; frame < 10; ++frame) {
            PageViewSpec spec;
            spec.tiltDegrees = start.tilt + 0.5 * std::sin(frame * 0.7), spec.tiltAxisDegrees = start.axis;
            spec.heightShare = 0.9, spec.noiseSigma = 2, spec.background = ViewBackground::Desk;
            spec.shiftX = 0.004 * std::sin(frame * 1.7), spec.rollDegrees = 0.4 * std::sin(frame * 0.9);
            spec.seed = static_cast<uint64_t>(start.axis + start.tilt);
            const PageView view = RenderPageView(PageImages()[static_cast<size_t>(start.page)], spec);
            const TrackedFrame result = recogniser.Track(view.image.View(), frame / 30.0);
            for (const PageSighting& s : result.pages) {
                EXPECT_EQ(s.pageId, start.page);
                if (first < 0) first = frame + 1;
            }
        }
        EXPECT_GT(first, 0);
        EXPECT_LE(first, 10);
    }
}

// Half under a hand from the first frame, in a trembling hand: the page looks only half like
// itself as a whole, too little for a new track, and is taken on the look of its uncovered half
// from the first frame on, and then held.
TEST(PageTracking, APageHalfUnderAHandFromTheStartIsFoundAtOnce) {
    PageRecogniser& recogniser = SharedRecogniser();
    for (const auto& [page, side] : {std::pair{8, 2}, {10, 1}, {11, 2}, {12, 1}}) {
        SCOPED_TRACE(recogniser.PageName(page) + ", covered from side " + std::to_string(side));
        recogniser.Reset();
        std::vector<int> seen;
        for (int frame = 0; frame < 5; ++frame) {
            const PageView view = HalfCoveredView(page, side, frame);
            for (const PageSighting& s : recogniser.Track(view.image.View(), frame / 30.0).pages) {
                EXPECT_EQ(s.pageId, page);
                if (s.pageId == page) seen.push_back(frame);
            }
        }
        EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    }
}

}  // namespace
}  // namespace ardeno
