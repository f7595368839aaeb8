// The start-up's content check on a worker thread.
#include "main/content_check.h"

#include "platform/fonts.h"
#include "platform/resources.h"

namespace ardeno {

ContentCheck::~ContentCheck() {
    if (worker_.joinable()) worker_.join();
}

void ContentCheck::Begin(Runtime& runtime, const std::filesystem::path& contentRoot, bool decodeFirstScene) {
    worker_ = std::thread([this, &runtime, contentRoot, decodeFirstScene] {
        held_.Begin();
        const bool fontsLoaded = Fonts::Load(contentRoot, &errors_);
        fontsPromise_.set_value(fontsLoaded);
        // The pictures cached once the first scene passed are the ones it (and its templates) shows.
        passed_ = fontsLoaded && runtime.CheckContent(contentRoot, &errors_, [&] {
            if (decodeFirstScene) firstScene_ = Resources::Cached<Sprite>();
        });
        if (passed_)
            for (const std::shared_ptr<Sprite>& sprite : firstScene_) sprite->Image();
        held_.End();
    });
}

bool ContentCheck::FontsLoaded() {
    return fonts_.get();
}

bool ContentCheck::Finish(std::vector<ContentError>* errors) {
    if (worker_.joinable()) worker_.join();
    held_.Replay();
    errors->insert(errors->end(), errors_.begin(), errors_.end());
    errors_.clear();
    // The store keeps the decoded pictures for the scene that loads next.
    firstScene_.clear();
    return passed_;
}

}  // namespace ardeno
