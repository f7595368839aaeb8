// The resource store: resolves resource paths inside the content folder, caches templates and
// assets, and reads the engine's own asset kinds (WAV clips, PNG sprites, configuration records).
#include "platform/resources.h"

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_data.h"
#include "platform/content_loader.h"
#include "platform/content_path.h"
#include "platform/file_io.h"
#include "platform/image_data.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/reflection.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace ardeno {

namespace {

// The extension is added when a resource path is resolved to a file; the reader then turns that
// file into an asset, or returns null with its error set.
struct AssetKind {
    std::string extension;
    Resources::AssetReader reader;
};

// State shared by the Resources functions. Templates are held weakly, so a destroyed one reads as
// false and is built again, while assets are owned here through shared_ptr. templatesLoading holds
// keys only while their files are being built.
struct Store {
    std::filesystem::path root = "content";
    std::map<std::string, Ref<SceneObject>, std::less<>> templates;
    std::set<std::string, std::less<>> templatesLoading;
    std::map<std::type_index, AssetKind> kinds;
    // The kind is part of the key, so one path can name both a clip and a sprite.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets;
    std::vector<std::pair<const std::type_info*, std::vector<std::string>>> startChecks;
};

// A binary file's fault names the file, as a text file's names its line.
std::nullptr_t FileFault(const std::filesystem::path& file, std::string* error) {
    *error = ContentLoader::ShownName(file) + ": " + *error;
    // Returning nullptr lets a reader add the file name and fail in a single return statement.
    return nullptr;
}

std::shared_ptr<void> ReadClip(const std::filesystem::path& file, std::string_view path, std::string* error) {
    auto bytes = ReadFileBytes(file);
    // The comma operator sets the message first, because FileFault puts the file name in front of
    // what *error already holds.
    if (!bytes) return *error = "cannot read the file", FileFault(file, error);
    auto data = DecodeWav(*bytes, error);
    if (!data) return FileFault(file, error);
    // Taken before the call below, which moves the data away; the order in which arguments are
    // evaluated is not fixed, so it could otherwise be read from an emptied object.
    const double length = data->DurationSeconds();
    return std::make_shared<AudioClip>(std::string(path), std::make_shared<const AudioData>(std::move(*data)),
                                       length);
}

std::shared_ptr<void> ReadSprite(const std::filesystem::path& file, std::string_view path,
                                 std::string* error) {
    auto size = ReadPngSize(file, error);
    if (!size) return FileFault(file, error);
    return std::make_shared<Sprite>(std::string(path), file, size->first, size->second);
}

Store& TheStore() {
    // The built-in kinds are entered while the store is constructed, so they are present before a
    // caller can register or load anything.
    static Store store = [] {
        Store s;
        s.kinds[typeid(AudioClip)] = {".wav", ReadClip};
        s.kinds[typeid(Sprite)] = {".png", ReadSprite};
        return s;
    }();
    return store;
}

// Record assets are read with the loader's reflection, outside any object file.
class RecordReadContext final : public JsonReadContext {
public:
    explicit RecordReadContext(std::string shown) : shown_(std::move(shown)) {}
    void Error(int line, std::string message) override {
        // Only the first fault is kept, since LoadAsset hands back a single error string.
        if (error_.empty()) error_ = shown_ + ":" + std::to_string(line) + ": " + message;
    }
    // Records the fault and never calls the assign function, so the field is not set.
    void DeferReference(std::string, int line, const TypeInfo*, std::function<void(EngineObject*)>) override {
        Error(line, "a configuration record cannot refer to scene objects");
    }
    // Assets named inside a record go through the same cache. A failure is reported at the line
    // that names the asset, with the asset's own error after it.
    std::shared_ptr<void> LoadAsset(const std::type_info& kind, std::string_view path, int line) override {
        std::string error;
        auto asset = Resources::LoadAsset(kind, path, &error);
        if (!asset) Error(line, "cannot load resource \"" + std::string(path) + "\": " + error);
        return asset;
    }
    const std::string& ErrorText() const { return error_; }

private:
    std::string shown_;
    std::string error_;
};

}  // namespace

void Resources::SetContentRoot(const std::filesystem::path& root) {
    // Cache keys are paths relative to the root, so entries left from the old folder would answer
    // for the new one. Registered kinds and start checks stay.
    Clear();
    TheStore().root = root;
}

const std::filesystem::path& Resources::ContentRoot() {
    return TheStore().root;
}

// Text is not cached: each call resolves the path and reads the file again.
std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = ResolveContentPath(TheStore().root, path, ".txt", nullptr);
    if (!file) return std::nullopt;
    return ReadFileText(*file);
}

SceneObject* Resources::LoadTemplate(std::string_view path) {
    std::vector<ContentError> errors;
    SceneObject* root = LoadTemplate(path, &errors);
    for (const ContentError& e : errors) Log::Error(e.Text());
    return root;
}

SceneObject* Resources::LoadTemplate(std::string_view path, std::vector<ContentError>* errors) {
    Store& store = TheStore();
    // An entry whose object was destroyed fails the second test and falls through, to be replaced
    // after the rebuild.
    if (auto it = store.templates.find(path); it != store.templates.end() && it->second)
        return it->second.Get();
    const std::string key(path);
    const std::string shown = ContentLoader::ShownName(store.root / "templates" / (key + ".json"));
    std::string error;
    // The path is checked as given, before "templates/" is put in front. When that check fails,
    // error stays empty, which is how the message below picks "not a resource path".
    auto file = IsSafeResourcePath(path) ? ResolveContentPath(store.root, "templates/" + key, ".json", &error)
                                         : std::nullopt;
    if (!file) {
        errors->push_back(
            {shown, 0, "template \"" + key + "\": " + (error.empty() ? "not a resource path" : error)});
        return nullptr;
    }
    // Building a file can lead back here for the templates it contains. If A contains B and B
    // contains A, the set holds both keys when A is asked for again, and the recursion stops. The
    // template cache cannot catch this, as it is filled only after a build succeeds.
    if (store.templatesLoading.count(key)) {
        errors->push_back({shown, 1, "template \"" + key + "\" contains itself"});
        return nullptr;
    }
    store.templatesLoading.insert(key);
    auto roots = ContentLoader::BuildFile(*file, ContentLoader::FileKind::Template, errors);
    // Must come before the failure return; a key left behind would make the next attempt report
    // that the template contains itself.
    store.templatesLoading.erase(key);
    if (!roots) return nullptr;
    // The first root stands for the template, so a successful build has to yield at least one.
    SceneObject* root = roots->front();
    store.templates[key] = Ref<SceneObject>(root);
    return root;
}

std::shared_ptr<void> Resources::LoadAsset(const std::type_info& kind, std::string_view path,
                                           std::string* error) {
    Store& store = TheStore();
    std::string scratch;
    // Gives the code below a string to write to even when the caller passes no error pointer.
    std::string& err = error ? *error : scratch;
    const auto kindIt = store.kinds.find(kind);
    if (kindIt == store.kinds.end()) return err = "no reader for this kind of resource", nullptr;
    const auto key = std::make_pair(std::type_index(kind), std::string(path));
    if (auto it = store.assets.find(key); it != store.assets.end()) return it->second;
    auto file = ResolveContentPath(store.root, path, kindIt->second.extension, &err);
    if (!file) return nullptr;
    // A record's reader may call LoadAsset again and add to the cache, so the entry is stored by
    // key afterwards and not through an earlier iterator. Failures are not stored, so a later call
    // tries the file again.
    auto asset = kindIt->second.reader(*file, path, &err);
    if (asset) store.assets[key] = asset;
    return asset;
}

void Resources::RegisterAssetKind(const std::type_info& kind, std::string extension, AssetReader reader) {
    // Replaces an earlier reader of the same kind, but assets already cached from it remain.
    TheStore().kinds[kind] = {std::move(extension), std::move(reader)};
}

void Resources::RegisterRecordAsset(const std::type_info& kind, const TypeInfo& record) {
    RegisterAssetKind(
        kind, ".json",
        [&record](const std::filesystem::path& file, std::string_view,
                  std::string* error) -> std::shared_ptr<void> {
            // A file that cannot be read goes to the parser as empty text.
            const std::string text = ReadFileText(file).value_or("");
            const std::string shown = ContentLoader::ShownName(file);
            JsonParseResult parsed = ParseJson(text);
            if (!parsed.value) {
                *error = shown + ":" + std::to_string(parsed.error.line) + ": " + parsed.error.message;
                return nullptr;
            }
            if (!parsed.value->IsObject()) {
                *error = shown + ":" + std::to_string(parsed.value->line) + ": expected an object";
                return nullptr;
            }
            // The pointer is untyped, so destroyRecord goes along as the deleter to run the right
            // destructor. The record starts with its defaults, which stay for keys that the file
            // omits.
            std::shared_ptr<void> value(record.createRecord(), record.destroyRecord);
            RecordReadContext ctx(shown);
            reflection_detail::ReadJsonRecord(record, value.get(), *parsed.value, ctx);
            // ReadJsonRecord returns nothing, so the context tells whether it failed; a partly
            // filled record is then freed with value.
            if (!ctx.ErrorText().empty()) {
                *error = ctx.ErrorText();
                return nullptr;
            }
            return value;
        });
}

void Resources::RegisterStartCheck(const std::type_info& kind, std::vector<std::string> paths) {
    // Keeping the address is sound because type_info objects last until the program ends. Nothing
    // is loaded until CheckCodeNamedAssets runs.
    TheStore().startChecks.emplace_back(&kind, std::move(paths));
}

void Resources::CheckCodeNamedAssets(std::vector<ContentError>* errors) {
    Store& store = TheStore();
    for (const auto& [kind, paths] : store.startChecks) {
        const auto kindIt = store.kinds.find(*kind);
        const std::string extension = kindIt == store.kinds.end() ? "" : kindIt->second.extension;
        for (const std::string& path : paths) {
            std::string error;
            // A success stays in the cache, so a later load of the same path finds it there.
            // Failures are gathered without stopping the loop.
            if (LoadAsset(*kind, path, &error)) continue;
            const std::string shown = ContentLoader::ShownName(store.root / (path + extension));
            // Drops the name and the two characters of ": ". A record's parse error starts with
            // the name, a colon and a line number, so it does not match and keeps its prefix.
            if (error.starts_with(shown + ": ")) error.erase(0, shown.size() + 2);  // named once
            errors->push_back({shown, 0, "cannot load resource \"" + path + "\": " + error});
        }
    }
}

void Resources::ReleaseUnused() {
    auto& assets = TheStore().assets;
    for (auto it = assets.begin(); it != assets.end();) {
        // A count of one means that only the cache holds the asset. Erasing a record can free its
        // hold on another asset; if that one was visited earlier in the pass, it stays until the
        // next call.
        if (it->second.use_count() == 1)
            it = assets.erase(it);
        else
            ++it;
    }
}

// Destroys no scene objects, as templates are only weak handles, and assets still held elsewhere
// live on with their holders.
void Resources::Clear() {
    Store& store = TheStore();
    store.templates.clear();
    store.assets.clear();
}

size_t Resources::CachedAssetCount() {
    return TheStore().assets.size();
}

// The results share ownership, so while the caller keeps them ReleaseUnused leaves these assets
// cached.
std::vector<std::shared_ptr<void>> Resources::CachedOfKind(const std::type_info& kind) {
    std::vector<std::shared_ptr<void>> assets;
    for (const auto& [key, asset] : TheStore().assets)
        if (key.first == std::type_index(kind)) assets.push_back(asset);
    return assets;
}

}  // namespace ardeno
