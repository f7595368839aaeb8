// The runtime's start-up (content checks, first scene) and frame order.
#include "platform/runtime.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/application.h"
#include "platform/content_path.h"
#include "platform/file_io.h"
#include "platform/fonts.h"
#include "platform/frame_pass.h"
#include "platform/input.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/resources.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "platform/ui_events.h"
#include "platform/ui_portrait_placement.h"

namespace ardeno {

namespace {

// Stops at the first fault and calls SetBuildList only once every name has passed, so a faulty
// file leaves the previous list as it was. Success guarantees a non-empty list, which the
// BuildList().front() calls below rely on.
bool ReadBuildList(const std::filesystem::path& root, std::vector<ContentError>* errors) {
    std::string error;
    auto file = ResolveContentPath(root, "scenes/BuildList", ".json", &error);
    const std::string shown = ContentLoader::ShownName(root / "scenes/BuildList.json");
    if (!file) {
        errors->push_back({shown, 0, error});
        return false;
    }
    JsonParseResult parsed = ParseJson(ReadFileText(*file).value_or(""));
    if (!parsed.value) {
        errors->push_back({shown, parsed.error.line, parsed.error.message});
        return false;
    }
    const JsonValue* scenes = parsed.value->Find("scenes");
    if (!scenes || !scenes->IsArray() || scenes->items.empty()) {
        errors->push_back({shown, parsed.value->line, "expected {\"scenes\": [\"First\", ...]}"});
        return false;
    }
    std::vector<std::string> names;
    for (const JsonValue& s : scenes->items) {
        if (!s.IsString() || !IsSafeResourcePath(s.text)) {
            errors->push_back({shown, s.line, "a scene name must be a plain resource name"});
            return false;
        }
        names.push_back(s.text);
    }
    SceneLoader::SetBuildList(std::move(names));
    return true;
}

}  // namespace

// The state reset here is static rather than held by the runtime, so it would otherwise carry over
// from an earlier Runtime in the same process.
Runtime::Runtime() {
    Time::Reset();
    InputFeed::Reset();
    Application::Reset();
    SceneLoader::Reset();
    FramePasses::Reset();
}

// This body runs before the members are destroyed, so world_ still exists while the passes, the
// scene handlers and the cached templates are let go.
Runtime::~Runtime() {
    FramePasses::Reset();
    SceneLoader::Reset();
    Resources::Clear();
}

namespace {

// Builds a scene file (and the templates it names) to find its faults, and drops what it built.
void CheckScene(World& world, const std::filesystem::path& root, const std::string& scene,
                std::vector<ContentError>* errors) {
    std::string error;
    auto file = ResolveContentPath(root, "scenes/" + scene, ".json", &error);
    if (!file) {
        errors->push_back({ContentLoader::ShownName(root / "scenes" / (scene + ".json")), 0, error});
        return;
    }
    // The roots are never handed to ActivateBuilt, so a check does not start the scene as
    // CompleteLoad does. The EndFrame in CheckContent then reclaims them.
    if (auto roots = ContentLoader::BuildFile(*file, ContentLoader::FileKind::Scene, errors))
        for (SceneObject* r : *roots) world.Destroy(r);
}

}  // namespace

bool Runtime::ValidateFirstScene(const std::filesystem::path& root, std::vector<ContentError>* errors) {
    // Success means that the list did not grow, so faults already in it do not count: with 2
    // entries before, 2 after is a pass and 3 a failure.
    const size_t before = errors->size();
    CheckScene(world_, root, SceneLoader::BuildList().front(), errors);
    return errors->size() == before;
}

// Goes on after a fault, so that one run gathers the faults of the scenes, the templates and the
// assets named by code.
bool Runtime::ValidateContent(const std::filesystem::path& root, std::vector<ContentError>* errors,
                              const std::function<void()>& firstSceneChecked) {
    const size_t before = errors->size();
    const std::vector<std::string>& scenes = SceneLoader::BuildList();
    for (size_t i = 0; i < scenes.size(); ++i) {
        CheckScene(world_, root, scenes[i], errors);
        // Only the first scene's faults can hold this call back. It may therefore run although a
        // later scene or template makes the whole check fail.
        if (i == 0 && firstSceneChecked && errors->size() == before) firstSceneChecked();
    }
    std::error_code ec;
    const std::filesystem::path templates = root / "templates";
    // With the error_code overload a missing templates folder skips this block instead of
    // throwing.
    if (std::filesystem::is_directory(templates, ec)) {
        std::vector<std::filesystem::path> files;
        for (auto it = std::filesystem::recursive_directory_iterator(templates, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
        // Directory iteration has no specified order; sorting keeps the order of loads and
        // reported faults the same everywhere.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            // Turns "<root>/templates/Cars/Red.json" into "Cars/Red", the form LoadTemplate takes,
            // with forward slashes on every platform.
            std::string path =
                std::filesystem::relative(file, templates, ec).replace_extension().generic_string();
            Resources::LoadTemplate(path, errors);
        }
    }
    Resources::CheckCodeNamedAssets(errors);
    return errors->size() == before;
}

bool Runtime::AwaitLateContent() {
    if (!arrive_ || lateContentPresent_) return true;
    std::string error;
    // A failed arrival leaves lateContentPresent_ false, so the next scene load calls arrive_
    // again.
    if (!arrive_(&error)) {
        Log::Error("the content of the next screen could not be fetched: " + error);
        return false;
    }
    // Set before the check, so content that arrived is neither fetched nor checked twice. Its
    // faults stay in lateErrors_, which makes QuitRequested true.
    lateContentPresent_ = true;
    return ValidateContent(Resources::ContentRoot(), &lateErrors_);
}

bool Runtime::Start(const std::filesystem::path& contentRoot, std::vector<ContentError>* errors) {
    return CheckContent(contentRoot, errors) && LoadFirstScene(errors);
}

bool Runtime::CheckContent(const std::filesystem::path& contentRoot, std::vector<ContentError>* errors,
                           const std::function<void()>& firstSceneChecked) {
    // Must come first: templates and assets loaded during the check are resolved against this
    // root.
    Resources::SetContentRoot(contentRoot);
    if (!Fonts::Load(contentRoot, errors)) return false;
    if (!ReadBuildList(contentRoot, errors)) return false;
    const bool checked = arrive_ ? ValidateFirstScene(contentRoot, errors)
                                 : ValidateContent(contentRoot, errors, firstSceneChecked);
    // Runs whether or not the check passed, so that objects built only for checking do not linger
    // in the world.
    world_.EndFrame();
    return checked;
}

bool Runtime::LoadFirstScene(std::vector<ContentError>* errors) {
    // Runs before the scene is built, so that its behaviours already see whatever the hook set.
    if (startHook_) startHook_();
    if (!SceneLoader::CompleteLoad(SceneLoader::BuildList().front())) {
        errors->push_back(
            {"scenes/" + SceneLoader::BuildList().front() + ".json", 0, "cannot load the first scene"});
        return false;
    }
    return true;
}

void Runtime::RunFrame(float unscaledStep) {
    ++frame_;
    Time::BeginFrame(unscaledStep);
    InputFeed::BeginFrame();
    PortraitPlacement::FollowScreen();
    EventSystem::ProcessPointer();
    world_.RunFirstFrameStep();
    world_.RunUpdateStep();
    world_.RunAfterUpdateStep();
    FramePasses::AdvanceAll(Time::DeltaTime(), Time::UnscaledDeltaTime());
    Preferences::AdvanceTime(Time::UnscaledDeltaTime());
    // The load waits until the steps and passes are over, so no behaviour loses its scene in the
    // middle of a pass. Either branch clears the pending load; without that it would be tried
    // again every frame.
    if (SceneLoader::HasPendingLoad()) {
        if (leaving_) leaving_();
        if (AwaitLateContent())
            SceneLoader::CompleteLoad();
        else
            SceneLoader::DropPendingLoad();
    }
    // Drawn after the load, so the frame that completes a load already shows the new scene.
    if (render_) render_();
    world_.EndFrame();
    // Comes after EndFrame, so that objects reclaimed there no longer count as holders of their
    // assets.
    if (Application::TakeReclaimRequest()) Resources::ReleaseUnused();
}

bool Runtime::QuitRequested() const {
    return Application::QuitRequested() || !lateErrors_.empty();
}

}  // namespace ardeno
