// The start-up's content check on a worker thread, so that it runs while the window opens. It
// reads the font faces first, which a renderer waits for (FontsLoaded). Its log lines are held
// and written when it is finished, after what the opening thread wrote meanwhile; its faults are
// the caller's to report, as Runtime::Start's would be. For a run that draws, a second worker
// decodes the first scene's pictures (which its first frame uploads), with their mip levels,
// once that scene has passed; the store keeps them decoded for the scene that loads next.
#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "platform/content_loader.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/sprite.h"

namespace ardeno {

class ContentCheck {
public:
    ContentCheck() = default;
    ~ContentCheck();
    ContentCheck(const ContentCheck&) = delete;
    ContentCheck& operator=(const ContentCheck&) = delete;

    // Starts Runtime::CheckContent on the worker; until Finish, this thread leaves alone what
    // that check touches.
    void Begin(Runtime& runtime, const std::filesystem::path& contentRoot, bool decodeFirstScene);
    bool Begun() const { return begun_; }
    // After Begin: waits for the font faces; false when they could not be loaded (Finish has the faults).
    bool FontsLoaded();
    // Waits for the check and writes its log lines; false with the faults in *errors.
    bool Finish(std::vector<ContentError>* errors);

private:
    void StartDecoding(std::vector<std::shared_ptr<Sprite>> sprites);

    std::thread worker_;
    std::thread decoder_;
    LogHold decoderHeld_;
    std::promise<bool> fontsPromise_;
    std::shared_future<bool> fonts_ = fontsPromise_.get_future().share();
    LogHold held_;
    std::vector<ContentError> errors_;
    bool begun_ = false;
    bool passed_ = false;
};

}  // namespace ardeno
