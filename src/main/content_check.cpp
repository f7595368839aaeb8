// The start-up's content check on a worker thread.
#include "main/content_check.h"

#include "platform/backends/gl/texture_cache.h"
#include "platform/fonts.h"
#include "platform/resources.h"

namespace ardeno {

ContentCheck::~ContentCheck() {
    if (worker_.joinable()) worker_.join();
    if (decoder_.joinable()) decoder_.join();
}

void ContentCheck::Begin(Runtime& runtime, const std::filesystem::path& contentRoot, bool decodeFirstScene) {
    begun_ = true;
    worker_ = std::thread([this, &runtime, contentRoot, decodeFirstScene] {
        held_.Begin();
        const bool fontsLoaded = Fonts::Load(contentRoot, &errors_);
        fontsPromise_.set_value(fontsLoaded);
        // The pictures cached once the first scene passed are the ones it (and its templates)
        // shows; a thread of their own decodes them, and makes the smaller levels a software
        // rasteriser's upload takes, while the check goes on.
        passed_ = fontsLoaded && runtime.CheckContent(contentRoot, &errors_, [&] {
            if (decodeFirstScene) StartDecoding(Resources::Cached<Sprite>());
        });
        held_.End();
    });
}

void ContentCheck::StartDecoding(std::vector<std::shared_ptr<Sprite>> sprites) {
    decoder_ = std::thread([this, sprites = std::move(sprites)] {
        decoderHeld_.Begin();
        for (const std::shared_ptr<Sprite>& sprite : sprites) gl::MakeReadyLevels(*sprite);
        decoderHeld_.End();
    });
}

bool ContentCheck::FontsLoaded() {
    return fonts_.get();
}

bool ContentCheck::Finish(std::vector<ContentError>* errors) {
    if (worker_.joinable()) worker_.join();
    if (decoder_.joinable()) decoder_.join();
    held_.Replay();
    decoderHeld_.Replay();
    errors->insert(errors->end(), errors_.begin(), errors_.end());
    errors_.clear();
    return passed_;
}

}  // namespace ardeno
