// The resource store: content addressed by resource path without extension ("Specs/Tamo",
// "Managers/GameInstance", "Audio/Tap"), always inside the content folder (content_path.h).
// Text resources, object templates and assets (clips, sprites, materials, models, configuration
// records) are loaded on first use and cached; ReleaseUnused drops the assets nothing holds.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/asset_ref.h"

namespace ardeno {

class SceneObject;
struct TypeInfo;

class Resources {
public:
    // The content folder every resource path is resolved against.
    static void SetContentRoot(const std::filesystem::path& root);
    static const std::filesystem::path& ContentRoot();

    // The text of "<root>/<path>.txt", or nothing when there is no such resource.
    static std::optional<std::string> LoadText(std::string_view path);

    // The root of the template "<root>/templates/<path>.json", built once and kept out of every
    // scene; nullptr (with one error line) when it is missing or malformed.
    static SceneObject* LoadTemplate(std::string_view path);
    // The same, with the content faults handed back instead of logged.
    static SceneObject* LoadTemplate(std::string_view path, std::vector<struct ContentError>* errors);

    // An asset by resource path; an empty reference (with the reason in *error) on failure.
    template <typename T>
    static AssetRef<T> Load(std::string_view path, std::string* error = nullptr) {
        auto asset = std::static_pointer_cast<T>(LoadAsset(typeid(T), path, error));
        return asset ? AssetRef<T>(std::move(asset), std::string(path)) : AssetRef<T>();
    }
    static std::shared_ptr<void> LoadAsset(const std::type_info& kind, std::string_view path,
                                           std::string* error);

    // How a kind of asset is read: the file extension (".wav") and a reader of the resolved file.
    using AssetReader = std::function<std::shared_ptr<void>(const std::filesystem::path& file,
                                                            std::string_view path, std::string* error)>;
    static void RegisterAssetKind(const std::type_info& kind, std::string extension, AssetReader reader);
    // A configuration record read from "<path>.json" by its reflected fields.
    static void RegisterRecordAsset(const std::type_info& kind, const TypeInfo& record);

    // Assets that code, not content, names by path (a picture per car model): checked with the
    // content at start-up, so that a missing or damaged one stops the program before the first
    // frame instead of showing nothing later.
    template <typename T>
    static void CheckAtStart(std::vector<std::string> paths) {
        RegisterStartCheck(typeid(T), std::move(paths));
    }
    static void RegisterStartCheck(const std::type_info& kind, std::vector<std::string> paths);
    // Loads every asset registered with CheckAtStart; one content error each that cannot be loaded.
    static void CheckCodeNamedAssets(std::vector<struct ContentError>* errors);

    // Drops cached assets that nothing else holds (templates stay: they are content).
    static void ReleaseUnused();
    // Forgets every cached template and asset (a new world or content root).
    static void Clear();
    static size_t CachedAssetCount();
    // The cached assets of one kind.
    template <typename T>
    static std::vector<std::shared_ptr<T>> Cached() {
        std::vector<std::shared_ptr<T>> assets;
        for (std::shared_ptr<void>& asset : CachedOfKind(typeid(T)))
            assets.push_back(std::static_pointer_cast<T>(std::move(asset)));
        return assets;
    }
    static std::vector<std::shared_ptr<void>> CachedOfKind(const std::type_info& kind);
};

}  // namespace ardeno
