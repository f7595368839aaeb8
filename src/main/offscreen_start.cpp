// Making the offscreen renderer ahead of the first screenshot.
#include "main/offscreen_start.h"

namespace ardeno {

OffscreenStart::~OffscreenStart() {
    // The renderer's objects are deleted with its context current on this thread.
    if (context_) context_->MakeCurrent();
    renderer_.reset();
    context_.reset();
}

void OffscreenStart::Begin() {
    if (begun_) return;
    begun_ = true;
    context_ = gl::OffscreenContext::Create(&error_);
    if (context_) renderer_ = gl::Renderer::Create(&error_);
    if (!renderer_) error_ = "no offscreen rendering: " + error_;
}

gl::Renderer* OffscreenStart::Renderer(std::string* error) {
    Begin();
    if (!renderer_) *error = error_;
    return renderer_.get();
}

}  // namespace ardeno
