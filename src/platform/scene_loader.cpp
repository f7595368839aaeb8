// Scenes by name: build list, deferred loads and the scene-loaded and load-dropped notifications.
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

template <typename F>
struct Handler {
    int id;
    F handler;
};

struct LoaderState {
    std::vector<std::string> buildList;
    SceneInfo active;
    // A single slot: a second Load before the frame's load step replaces the first, and only the
    // last name is loaded.
    std::optional<std::string> pending;
    std::vector<Handler<SceneLoader::LoadedHandler>> handlers;
    std::vector<Handler<SceneLoader::DroppedHandler>> dropped;
    // Both handler lists draw from this counter, so an id belongs to one subscription only and
    // Unsubscribe can try both lists. Reset leaves it running, so an id from before a reset cannot
    // remove a newer handler.
    int nextId = 1;
};

LoaderState& State() {
    static LoaderState state;
    return state;
}

// Handlers may subscribe or unsubscribe while they run: calls those present now, if still there.
template <typename F, typename... Args>
void Notify(std::vector<Handler<F>>& handlers, const Args&... args) {
    // Ids are collected first because a handler may grow or shrink the vector, which would
    // invalidate iterators. With handlers 1, 2 and 3, if 1 removes 2 and adds 4, then 1 and 3 run
    // and 4 waits for the next notification.
    std::vector<int> ids;
    for (const Handler<F>& h : handlers) ids.push_back(h.id);
    for (int id : ids) {
        auto it =
            std::find_if(handlers.begin(), handlers.end(), [id](const Handler<F>& h) { return h.id == id; });
        if (it != handlers.end()) {
            // Calls a copy, since a handler that unsubscribes itself would otherwise destroy the
            // function being run.
            const F handler = it->handler;
            handler(args...);
        }
    }
}

template <typename F>
void Remove(std::vector<Handler<F>>& handlers, int id) {
    handlers.erase(
        std::remove_if(handlers.begin(), handlers.end(), [id](const Handler<F>& h) { return h.id == id; }),
        handlers.end());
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
    LoaderState& s = State();
    if (!s.pending) return;
    // The name is copied and the slot cleared before the handlers run, so a Load made by a handler
    // stays pending for a later frame.
    const std::string name = *s.pending;
    s.pending.reset();
    Notify(s.dropped, name);
}

int SceneLoader::Subscribe(LoadedHandler handler) {
    LoaderState& s = State();
    s.handlers.push_back({s.nextId, std::move(handler)});
    return s.nextId++;
}

int SceneLoader::SubscribeDropped(DroppedHandler handler) {
    LoaderState& s = State();
    s.dropped.push_back({s.nextId, std::move(handler)});
    return s.nextId++;
}

void SceneLoader::Unsubscribe(int id) {
    Remove(State().handlers, id);
    Remove(State().dropped, id);
}

bool SceneLoader::CompleteLoad(std::optional<std::string> name) {
    LoaderState& s = State();
    // A given name wins over the pending one, which is forgotten either way. With neither there is
    // nothing to do, and that counts as success.
    if (!name) name = s.pending;
    // Cleared before anything is built, so a Load requested while the new scene activates or its
    // handlers run is kept for the next frame.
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
    // Set before activation, so that behaviours starting up read the new scene from ActiveScene.
    // With the list {"Menu", "Race"}, "Race" gets index 1; a name given directly that is not
    // listed gets -1.
    s.active = {*name, BuildIndexOf(*name)};
    world.ActivateBuilt(*roots, ObjectSpace::Scene);
    Trace::Emit("scene " + s.active.name + " index " + std::to_string(s.active.buildIndex));
    // Comes last, so handlers find the new scene's objects already activated.
    Notify(s.handlers, s.active);
    return true;
}

// The build list is kept; only SetBuildList replaces it. Handlers are dropped without being
// called, even when a load was pending.
void SceneLoader::Reset() {
    LoaderState& s = State();
    s.active = {};
    s.pending.reset();
    s.handlers.clear();
    s.dropped.clear();
}

}  // namespace ardeno
