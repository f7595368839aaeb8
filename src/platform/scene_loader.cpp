// Scenes by name: build list, deferred loads and the scene-loaded notification.
#include "platform/scene_loader.h"

#include <algorithm>

#include "platform/content_loader.h"
#include "platform/content_path.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/trace.h"
#include "platform/world.h"

namespace ardeno {

namespace {

struct Handler {
    int id;
    SceneLoader::LoadedHandler handler;
};

struct LoaderState {
    std::vector<std::string> buildList;
    SceneInfo active;
    std::optional<std::string> pending;
    std::vector<Handler> handlers;
    int nextId = 1;
};

LoaderState& State() {
    static LoaderState state;
    return state;
}

}  // namespace

void SceneLoader::SetBuildList(std::vector<std::string> scenes) {
    State().buildList = std::move(scenes);
}
const std::vector<std::string>& SceneLoader::BuildList() {
    return State().buildList;
}

int SceneLoader::BuildIndexOf(std::string_view name) {
    const auto& list = State().buildList;
    const auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void SceneLoader::Load(std::string_view name) {
    if (BuildIndexOf(name) < 0) {
        Log::Error("cannot load scene \"" + std::string(name) + "\": it is not in the build list");
        return;
    }
    Trace::Emit("load " + std::string(name));
    State().pending = std::string(name);
}

const SceneInfo& SceneLoader::ActiveScene() {
    return State().active;
}
bool SceneLoader::HasPendingLoad() {
    return State().pending.has_value();
}

void SceneLoader::DropPendingLoad() {
    State().pending.reset();
}

int SceneLoader::Subscribe(LoadedHandler handler) {
    LoaderState& s = State();
    s.handlers.push_back({s.nextId, std::move(handler)});
    return s.nextId++;
}

void SceneLoader::Unsubscribe(int id) {
    auto& h = State().handlers;
    h.erase(std::remove_if(h.begin(), h.end(), [id](const Handler& e) { return e.id == id; }), h.end());
}

bool SceneLoader::CompleteLoad(std::optional<std::string> name) {
    LoaderState& s = State();
    if (!name) name = s.pending;
    s.pending.reset();
    if (!name) return true;
    World& world = World::Current();
    world.DestroySceneObjects();
    std::string error;
    auto file = ResolveContentPath(Resources::ContentRoot(), "scenes/" + *name, ".json", &error);
    if (!file) {
        Log::Error("scene \"" + *name + "\": " + error);
        return false;
    }
    std::vector<ContentError> errors;
    auto roots = ContentLoader::BuildFile(*file, ContentLoader::FileKind::Scene, &errors);
    if (!roots) {
        for (const ContentError& e : errors) Log::Error(e.Text());
        return false;
    }
    s.active = {*name, BuildIndexOf(*name)};
    world.ActivateBuilt(*roots, ObjectSpace::Scene);
    Trace::Emit("scene " + s.active.name + " index " + std::to_string(s.active.buildIndex));
    // Handlers may subscribe or unsubscribe while they run: call those present now, if still there.
    std::vector<int> ids;
    for (const Handler& h : s.handlers) ids.push_back(h.id);
    for (int id : ids) {
        auto it =
            std::find_if(s.handlers.begin(), s.handlers.end(), [id](const Handler& h) { return h.id == id; });
        if (it != s.handlers.end()) {
            const LoadedHandler handler = it->handler;
            handler(s.active);
        }
    }
    return true;
}

void SceneLoader::Reset() {
    LoaderState& s = State();
    s.active = {};
    s.pending.reset();
    s.handlers.clear();
}

}  // namespace ardeno
