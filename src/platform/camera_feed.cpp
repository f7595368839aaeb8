// The camera feed's storage and the camera fit.
#include "platform/camera_feed.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/camera.h"
#include "platform/light_estimate.h"

namespace ardeno {

// Holds one process-wide picture slot: either copied bytes or a backend's upload callback, with
// the size, light factors and horizontal field of view that belong to it. Each publish call
// replaces the other's kind of picture and raises the version, so a reader can compare versions
// instead of pixels. CameraFeedFit turns the stored lens angle into a vertical one for the camera
// on its object. No lock guards the slot, so writers and readers must share a thread.
ARDENO_REGISTER_BEHAVIOUR(CameraFeedFit);

namespace {
struct FeedState {
    OwnedImage picture;
    int width = 0, height = 0;
    CameraFeed::HeldUpload held = nullptr;
    Vector3 light{1, 1, 1};
    uint64_t version = 0;
    float horizontalFov = 60.0f;
};
// Never destroyed: a tracker stopping during the exit of the process may still clear it.
FeedState& State() {
    static FeedState* state = new FeedState();
    return *state;
}
constexpr float kDegrees = 180.0f / 3.14159265358979f;
}  // namespace

void CameraFeed::Publish(const ImageView& picture, float horizontalFovDegrees) {
    FeedState& s = State();
    if (picture.Empty()) {
        Clear();
        return;
    }
    const int rowBytes = picture.width * BytesPerPixel(picture.format);
    s.picture.width = picture.width;
    s.picture.height = picture.height;
    s.picture.format = picture.format;
    s.picture.pixels.resize(static_cast<size_t>(rowBytes) * picture.height);
    // Rows are copied one by one because the source stride may include padding: a 640 pixel Bgr8
    // row with a stride of 2048 gives 1920 bytes here.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(s.picture.pixels.data() + static_cast<size_t>(y) * rowBytes,
                    picture.pixels + static_cast<size_t>(y) * picture.stride, rowBytes);
    s.width = picture.width;
    s.height = picture.height;
    // Without this reset, Held() would keep handing out the previous backend's upload beside the
    // new bytes.
    s.held = nullptr;
    s.light = LightFromPicture(s.picture.View());
    s.horizontalFov = horizontalFovDegrees;
    ++s.version;
}

void CameraFeed::PublishHeld(int width, int height, Vector3 light, HeldUpload upload,
                             float horizontalFovDegrees) {
    if (width <= 0 || height <= 0 || !upload) {
        Clear();
        return;
    }
    FeedState& s = State();
    s.picture = OwnedImage{};
    s.width = width;
    s.height = height;
    s.held = upload;
    s.light = light;
    s.horizontalFov = horizontalFovDegrees;
    ++s.version;
}

void CameraFeed::Clear() {
    FeedState& s = State();
    // Clearing an empty feed again leaves the version alone; only the very first clear, at version
    // 0, still counts.
    if (!HasPicture() && s.version > 0) return;
    s.picture = OwnedImage{};
    s.width = s.height = 0;
    s.held = nullptr;
    s.light = {1, 1, 1};
    ++s.version;
}

bool CameraFeed::HasPicture() {
    // Width answers for both kinds of picture, since the publish calls turn away sizes of zero or
    // less and Clear() zeroes it.
    return State().width > 0;
}
int CameraFeed::Width() {
    return State().width;
}
int CameraFeed::Height() {
    return State().height;
}
const OwnedImage& CameraFeed::Picture() {
    return State().picture;
}
CameraFeed::HeldUpload CameraFeed::Held() {
    return State().held;
}
Vector3 CameraFeed::Light() {
    return State().light;
}
uint64_t CameraFeed::Version() {
    return State().version;
}
float CameraFeed::HorizontalFovDegrees() {
    return State().horizontalFov;
}

float CameraFeed::CoveredVerticalFovDegrees(float viewportAspect) {
    const FeedState& s = State();
    const float halfTan = std::tan(s.horizontalFov * 0.5f / kDegrees);
    const float pictureAspect =
        s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
    // Covering scales the picture to the viewport's width when the viewport is the wider one
    // (the top and bottom are cropped), else to its height (the sides are cropped).
    const float aspect = std::max(viewportAspect > 0.0f ? viewportAspect : pictureAspect, pictureAspect);
    // A 60 degree lens on a 640x480 picture gives about 46.8 degrees for a portrait viewport,
    // where the picture's own 1.33 is the larger aspect, and about 36 degrees for a 16:9 one.
    return 2.0f * std::atan(halfTan / aspect) * kDegrees;
}

void CameraFeedFit::OnAfterUpdate() {
    if (!CameraFeed::HasPicture()) return;
    if (Camera* camera = GetBehaviour<Camera>())
        camera->fieldOfView = CameraFeed::CoveredVerticalFovDegrees(camera->Aspect());
}

}  // namespace ardeno
