// Making the offscreen renderer ahead of the first screenshot.
#include "main/offscreen_start.h"

namespace ardeno {

OffscreenStart::~OffscreenStart() {
    if (worker_.joinable()) worker_.join();
    // The renderer's objects are deleted with its context current on this thread.
    if (context_) context_->MakeCurrent();
    renderer_.reset();
    context_.reset();
}

void OffscreenStart::Begin() {
    begun_ = true;
    worker_ = std::thread([this] {
        context_ = gl::OffscreenContext::Create(&error_);
        if (context_) context_->Release();
    });
}

gl::Renderer* OffscreenStart::Renderer(std::string* error) {
    if (!begun_) {
        begun_ = true;
        context_ = gl::OffscreenContext::Create(&error_);
        MakeRenderer();
    } else if (worker_.joinable()) {
        worker_.join();
        if (context_ && !context_->MakeCurrent()) {
            context_.reset();
            error_ = "EGL cannot make the offscreen context current";
        }
        MakeRenderer();
    }
    if (!renderer_) *error = error_;
    return renderer_.get();
}

void OffscreenStart::MakeRenderer() {
    if (context_) renderer_ = gl::Renderer::Create(&error_);
    if (!renderer_) error_ = "no offscreen rendering: " + error_;
}

}  // namespace ardeno
