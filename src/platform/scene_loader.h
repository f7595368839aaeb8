// Scenes by name: the build list (content/scenes/BuildList.json), the deferred load (it takes
// effect at the end of the frame: the old scene's objects are destroyed except the surviving
// ones, the new scene's are created and activated, then the scene-loaded notification runs), and
// the active scene's name and build index. A name outside the build list writes one error line
// and changes nothing. A load the runtime drops (its content could not be had) tells the
// subscribers to the dropped notification, so that the scene that asked can stop leaving.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ardeno {

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
};

class SceneLoader {
public:
    static void Load(std::string_view name);
    static const SceneInfo& ActiveScene();
    static int BuildIndexOf(std::string_view name);  // -1 when not in the build list
    static const std::vector<std::string>& BuildList();

    using LoadedHandler = std::function<void(const SceneInfo& scene)>;
    static int Subscribe(LoadedHandler handler);
    // `name` is the scene whose load was dropped.
    using DroppedHandler = std::function<void(const std::string& name)>;
    static int SubscribeDropped(DroppedHandler handler);
    static void Unsubscribe(int id);  // either kind

    // For the runtime.
    static void SetBuildList(std::vector<std::string> scenes);
    static bool HasPendingLoad();
    // Forgets the pending load (its content could not be had): the active scene stays, and the
    // dropped notification runs.
    static void DropPendingLoad();
    // Performs the pending load (or loads `name` at once when given); returns false with the
    // content errors logged when the scene cannot be built.
    static bool CompleteLoad(std::optional<std::string> name = std::nullopt);
    static void Reset();
};

}  // namespace ardeno
