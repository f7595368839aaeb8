// The runtime: owns the world and runs frames in the engine's order — sample input; the UI
// pointer pass; OnFirstFrame of newcomers; OnUpdate; OnAfterUpdate; animators, particles, audio
// and the preferences' retry clock advance; a pending scene load; render; reclamation of destroyed
// objects. Backends (the headless driver, the desktop window) feed input and time and supply the
// render step, and a window the step that shows the leaving scene while a scene load blocks.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/content_loader.h"
#include "platform/world.h"

namespace ardeno {

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Reads and checks the UI font, reads the build list, checks every scene and template of the content
    // folder (so that no content fault can surface mid-run) and loads the first scene of the build list.
    // Returns false with the faults in *errors.
    bool Start(const std::filesystem::path& contentRoot, std::vector<ContentError>* errors);
    // Start in two halves, for a caller that checks the content on another thread while it opens
    // its window. CheckContent reads the font, the build list and checks the content; it touches
    // only this runtime's world, the resource store, the scene list and the font store (which it
    // only reads when that folder's faces are loaded already), and logs (hold its lines with a
    // LogHold). LoadFirstScene, on the runtime's own thread after a check that passed, runs the
    // start hook and loads the first scene.
    // `firstSceneChecked`, when given, runs on the checking thread once the first scene has passed.
    bool CheckContent(const std::filesystem::path& contentRoot, std::vector<ContentError>* errors,
                      const std::function<void()>& firstSceneChecked = {});
    bool LoadFirstScene(std::vector<ContentError>* errors);

    // One frame with the given real step in seconds.
    void RunFrame(float unscaledStep);

    // Called once content has been checked, before the first scene loads (start-up overrides).
    void SetStartHook(std::function<void()> hook) { startHook_ = std::move(hook); }
    // Called after the scene load of each frame, to draw it.
    void SetRenderStep(std::function<void()> render) { render_ = std::move(render); }
    // Called in a frame that requested a scene load, once its steps have run and before the load
    // completes: a window shows the scene being left (its loading indicator) instead of a frozen
    // picture while the load blocks. It is no frame of its own: frame numbers and the trace are
    // the same with it or without it.
    void SetLeavingStep(std::function<void()> present) { leaving_ = std::move(present); }
    // Content that arrives after start-up (a page that fetches what its first scene does not
    // show). Set before Start: Start then checks the first scene only, and before any later scene
    // load completes, `arrive` makes the rest of the content present (it may block meanwhile) and
    // all of it is checked as Start checks it otherwise. An arrival that fails writes one error
    // line and drops that load (the scene stays; a later load tries again); a fault in the content
    // that arrived ends the run as a start-up fault would: LateContentErrors, QuitRequested.
    void SetLateContent(std::function<bool(std::string* error)> arrive) { arrive_ = std::move(arrive); }
    const std::vector<ContentError>& LateContentErrors() const { return lateErrors_; }

    long FrameNumber() const { return frame_; }
    bool QuitRequested() const;
    World& GetWorld() { return world_; }

private:
    bool ValidateContent(const std::filesystem::path& root, std::vector<ContentError>* errors,
                         const std::function<void()>& firstSceneChecked = {});
    bool ValidateFirstScene(const std::filesystem::path& root, std::vector<ContentError>* errors);
    // Before a scene load completes: false when the load cannot go on (the content is missing).
    bool AwaitLateContent();

    World world_;
    std::function<void()> render_;
    std::function<void()> leaving_;
    std::function<void()> startHook_;
    std::function<bool(std::string*)> arrive_;
    bool lateContentPresent_ = false;
    std::vector<ContentError> lateErrors_;
    long frame_ = 0;
};

}  // namespace ardeno
