// The content loader: JSON scene and template files to scene objects, with every fault reported
// as `file:line: message`.
#include "platform/content_loader.h"

#include <fstream>
#include <iterator>

#include "platform/file_io.h"
#include "platform/json.h"
#include "platform/reflection.h"
#include "platform/resources.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace ardeno {

namespace {

// Caps the texts, not the detection of faults: past 20 entries Error drops the message but still
// marks the build as failed.
constexpr size_t kMaxReportedErrors = 20;

// Builds the objects of one file in two passes. BuildObject walks the JSON, creates objects and
// lets field readers queue references through the JsonReadContext calls; ResolveReferences then
// follows the queue once every object of the file exists. Faults do not stop the walk, so one run
// can report several, and BuildText decides at the end whether the roots are handed over or
// destroyed.
class FileBuilder final : public JsonReadContext {
public:
    FileBuilder(std::string shown, std::vector<ContentError>& errors)
        : shown_(std::move(shown)), errors_(errors) {}

    // The count includes entries that were in the caller's list beforehand. failed_ is set outside
    // the test because a full list no longer grows, so its size alone would not show a late fault.
    void Error(int line, std::string message) override {
        if (errors_.size() < kMaxReportedErrors) errors_.push_back({shown_, line, std::move(message)});
        failed_ = true;
    }

    // Only records the reference, because its path may name an object further down the file that
    // is not built yet. The line is kept so that a failure found later still points at the value.
    void DeferReference(std::string path, int line, const TypeInfo* targetType,
                        std::function<void(EngineObject*)> assign) override {
        pending_.push_back({std::move(path), line, targetType, std::move(assign)});
    }

    // A null result has already been reported here with the line of the value, so the field reader
    // need not add a message of its own.
    std::shared_ptr<void> LoadAsset(const std::type_info& kind, std::string_view path, int line) override {
        std::string error;
        auto asset = Resources::LoadAsset(kind, path, &error);
        if (!asset) Error(line, "cannot load resource \"" + std::string(path) + "\": " + error);
        return asset;
    }

    SceneObject* BuildObject(const JsonValue& json, Transform* parent);
    SceneObject* LoadTemplateAt(const std::string& path, int line);
    void ResolveReferences();
    bool Failed() const { return failed_; }
    std::vector<SceneObject*>& Roots() { return roots_; }

private:
    // One queued reference. A null target means that the scene object itself is wanted; otherwise
    // it is the type of behaviour to look for on that object.
    struct Pending {
        std::string path;
        int line;
        const TypeInfo* target;
        std::function<void(EngineObject*)> assign;
    };

    void ReadBehaviour(SceneObject& object, const JsonValue& json);
    void ReadPose(SceneObject& object, const JsonValue& json);
    EngineObject* Resolve(const Pending& p);

    std::string shown_;
    // Owned by BuildText or its caller, so the list must outlive the builder. Template loads
    // append to this same list.
    std::vector<ContentError>& errors_;
    std::vector<Pending> pending_;
    // Objects built without a parent, in file order. They are both the starting points for
    // "/Root/..." paths and the list BuildText destroys on failure.
    std::vector<SceneObject*> roots_;
    bool failed_ = false;
};

// False means that there is nothing to assign: the key is absent or the floats could not be read.
// The three floats are written starting at x, which relies on x, y and z lying next to each other
// in Vector3.
bool ReadVector3(const JsonValue* json, FileBuilder& ctx, Vector3* out) {
    if (!json) return false;
    return reflection_detail::ReadJsonFloats(*json, ctx, &out->x, 3, nullptr);
}

SceneObject* FileBuilder::LoadTemplateAt(const std::string& path, int line) {
    const size_t before = errors_.size();
    SceneObject* root = Resources::LoadTemplate(path, &errors_);
    if (root) return root;
    // A template that does not resolve is a fault of the referencing line; faults inside the
    // template's own file keep their place.
    std::string reason;
    // Exactly one new entry without a line is a fault of the template file as a whole, so it is
    // folded into the message for the referencing line. With 2 entries before and 3 after, the
    // third is popped and Error adds a single combined one in its place. With several entries, or
    // one that has a line, they stay and the new message follows them.
    if (errors_.size() == before + 1 && errors_.back().line == 0) {
        reason = ": " + errors_.back().message;
        errors_.pop_back();
    }
    Error(line, "no usable template \"" + path + "\"" + reason);
    return nullptr;
}

// Returns null when the description is not an object or its template cannot be used; the fault is
// already recorded then. Other faults are recorded and building goes on, so that later mistakes in
// the same description show up too. A null parent makes the object a root.
SceneObject* FileBuilder::BuildObject(const JsonValue& json, Transform* parent) {
    if (!json.IsObject()) {
        Error(json.line, "expected an object description, found " + std::string(json.KindName()));
        return nullptr;
    }
    static constexpr std::string_view kKeys[] = {"name",  "active",   "position",   "rotation",
                                                 "scale", "template", "behaviours", "children"};
    // Reporting unknown keys catches misspellings, such as "postion", that would otherwise leave a
    // default in place silently.
    for (const auto& [key, value] : json.members)
        if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
            Error(value.line, "unknown key \"" + key + "\" in an object description");

    const JsonValue* name = json.Find("name");
    const JsonValue* templ = json.Find("template");
    if (name && !name->IsString()) Error(name->line, "\"name\" must be a string");
    // With a template the name is optional, and SetName is then not called on the copy.
    if (!name && !templ) Error(json.line, "an object needs a \"name\"");

    World& world = World::Current();
    SceneObject* object = nullptr;
    if (templ) {
        if (!templ->IsString()) {
            Error(templ->line, "\"template\" must be a resource path");
            return nullptr;
        }
        SceneObject* source = LoadTemplateAt(templ->text, templ->line);
        if (!source) return nullptr;
        // Pose, behaviours and children that follow are applied to this copy, so the loaded source
        // is not altered by the description that refers to it.
        object = world.CopyForBuild(*source, parent);
        if (name && name->IsString()) object->SetName(name->text);
    } else {
        // A missing or non-string name becomes empty so that the rest of the description can still
        // be checked. The error recorded above already ensures that the object will not be handed
        // out.
        object = world.NewObject(name && name->IsString() ? name->text : "", ObjectSpace::Template, parent);
    }
    // Registered as soon as it exists, before anything below can fail, so that BuildText can
    // destroy it. Children are not listed, as they hang under their parent.
    if (!parent) roots_.push_back(object);

    if (const JsonValue* active = json.Find("active")) {
        if (active->IsBool())
            object->SetActive(active->boolean);
        else
            Error(active->line, "\"active\" must be true or false");
    }
    ReadPose(*object, json);

    if (const JsonValue* behaviours = json.Find("behaviours")) {
        if (!behaviours->IsArray())
            Error(behaviours->line, "\"behaviours\" must be a list");
        else
            for (const JsonValue& b : behaviours->items) ReadBehaviour(*object, b);
    }
    if (const JsonValue* children = json.Find("children")) {
        if (!children->IsArray())
            Error(children->line, "\"children\" must be a list");
        else
            for (const JsonValue& c : children->items) BuildObject(c, &object->GetTransform());
    }
    return object;
}

// Each part is assigned only when it was read, so a template copy keeps its own position, rotation
// or scale where the description leaves the key out.
void FileBuilder::ReadPose(SceneObject& object, const JsonValue& json) {
    Transform& t = object.GetTransform();
    Vector3 v;
    if (ReadVector3(json.Find("position"), *this, &v)) t.localPosition = v;
    if (ReadVector3(json.Find("rotation"), *this, &v)) t.localRotation = Quaternion::Euler(v);
    if (ReadVector3(json.Find("scale"), *this, &v)) t.localScale = v;
}

void FileBuilder::ReadBehaviour(SceneObject& object, const JsonValue& json) {
    if (!json.IsObject()) {
        Error(json.line, "expected a behaviour description, found " + std::string(json.KindName()));
        return;
    }
    const JsonValue* typeName = json.Find("type");
    if (!typeName || !typeName->IsString()) {
        Error(json.line, "a behaviour needs a \"type\"");
        return;
    }
    const TypeInfo* type = TypeRegistry::Find(typeName->text);
    // A registered type without a create function cannot be built from a file and is reported like
    // an unknown one.
    if (!type || !type->create) {
        Error(typeName->line, "unknown behaviour type \"" + typeName->text + "\"");
        return;
    }
    // On a template copy, an entry of a type the copy already carries sets that behaviour's fields.
    Behaviour* behaviour = nullptr;
    // Compares the addresses of the type descriptions, so only the exact type matches; a derived
    // type does not count here, unlike in Resolve.
    for (const auto& existing : object.Behaviours())
        if (&existing->GetType() == type) behaviour = existing.get();
    if (!behaviour) behaviour = World::Current().NewBehaviour(object, *type);
    // Field addresses are worked out from this pointer, not from the Behaviour pointer, so it has
    // to come from the conversion of the same type.
    void* fields = type->fromBehaviour(behaviour);
    for (const auto& [key, value] : json.members) {
        if (key == "type") continue;
        if (key == "enabled") {
            if (value.IsBool())
                behaviour->SetEnabled(value.boolean);
            else
                Error(value.line, "\"enabled\" must be true or false");
            continue;
        }
        const FieldInfo* field = type->FindField(key);
        if (!field) {
            Error(value.line, "unknown field \"" + key + "\" of " + type->name);
            continue;
        }
        // Passing the builder as context lets the field's reader report faults, load assets and
        // queue references.
        field->type->fromJson(field->address(fields), value, *this);
        // The text is loaded now so that a bad path is reported with its line while building. An
        // empty string is accepted as no resource.
        if (field->namesTextResource && value.IsString() && !value.text.empty() &&
            !Resources::LoadText(value.text))
            Error(value.line, "no readable text resource \"" + value.text + "\"");
    }
}

// Walks one component at a time: "Body/Wheel" looks up "Body", then "Wheel" below it. An empty
// rest returns the starting object, so a path with only a root name gives the root itself.
SceneObject* FindChildPath(SceneObject& from, std::string_view rest) {
    SceneObject* current = &from;
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        Transform* child = current->GetTransform().Find(name);
        if (!child) return nullptr;
        current = &child->Object();
    }
    return current;
}

// Null has two meanings: "none" is a valid empty reference, while every other null comes with a
// recorded error. ResolveReferences tells them apart by the path.
EngineObject* FileBuilder::Resolve(const Pending& p) {
    SceneObject* object = nullptr;
    if (p.path == "none") return nullptr;
    if (!p.path.empty() && p.path[0] == '@') {
        object = LoadTemplateAt(p.path.substr(1), p.line);
        if (!object) return nullptr;
    } else if (p.path.size() > 1 && p.path[0] == '/') {
        std::string_view rest = std::string_view(p.path).substr(1);
        const size_t slash = rest.find('/');
        const std::string_view rootName = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        // Roots may share a name, so the search goes on until one of them also has the rest of the
        // path. With two roots named "Car", "/Car/Body" finds the second if only that one has a
        // "Body".
        for (SceneObject* root : roots_)
            if (root->Name() == rootName)
                if ((object = FindChildPath(*root, rest))) break;
        if (!object) {
            Error(p.line, "no object at \"" + p.path + "\"");
            return nullptr;
        }
    } else {
        Error(p.line, "a reference is \"/Root/Child\", \"@Template/Path\" or null, not \"" + p.path + "\"");
        return nullptr;
    }
    if (!p.target) return object;
    // The first behaviour that is of the target type or derived from it is taken.
    for (const auto& b : object->Behaviours())
        if (b->GetType().IsA(*p.target)) return b.get();
    Error(p.line, "object \"" + p.path + "\" has no " + p.target->name);
    return nullptr;
}

void FileBuilder::ResolveReferences() {
    for (const Pending& p : pending_) {
        EngineObject* target = Resolve(p);
        // An unresolved reference is not assigned, whereas "none" assigns null explicitly, which
        // can clear a value carried over from a template copy.
        if (target || p.path == "none") p.assign(target);
    }
}

}  // namespace

// Relative to the root's parent so that the root folder's own name stays visible. When no relative
// path can be formed, the full path is shown.
std::string ContentLoader::ShownName(const std::filesystem::path& file) {
    const std::filesystem::path root = Resources::ContentRoot();
    std::error_code ec;
    const std::filesystem::path relative = std::filesystem::relative(file, root.parent_path(), ec);
    return ec || relative.empty() ? file.string() : relative.string();
}

std::optional<std::vector<SceneObject*>> ContentLoader::BuildText(std::string_view text,
                                                                  const std::string& shownName, FileKind kind,
                                                                  std::vector<ContentError>* errors) {
    // Stands in when the caller passes no list, so that faults are still collected and counted.
    std::vector<ContentError> local;
    std::vector<ContentError>& out = errors ? *errors : local;
    const size_t before = out.size();
    JsonParseResult parsed = ParseJson(text);
    if (!parsed.value) {
        out.push_back({shownName, parsed.error.line, parsed.error.message});
        return std::nullopt;
    }
    FileBuilder builder(shownName, out);
    const JsonValue& doc = *parsed.value;
    if (kind == FileKind::Scene) {
        const JsonValue* objects = doc.Find("objects");
        if (!doc.IsObject() || !objects || !objects->IsArray()) {
            builder.Error(doc.line, "a scene file is {\"objects\": [...]}");
        } else {
            for (const auto& [key, value] : doc.members)
                if (key != "objects")
                    builder.Error(value.line, "unknown key \"" + key + "\" in a scene file");
            for (const JsonValue& o : objects->items) builder.BuildObject(o, nullptr);
        }
    } else {
        builder.BuildObject(doc, nullptr);
    }
    // Skipped after a failure, since objects that were not built would only cause follow-on errors
    // about missing paths.
    if (!builder.Failed()) builder.ResolveReferences();
    // Checks both signs: the flag covers faults dropped from a full list, and the size covers
    // entries added to the list without passing through Error.
    if (builder.Failed() || out.size() > before) {
        for (SceneObject* root : builder.Roots()) World::Current().Destroy(root);
        return std::nullopt;
    }
    return std::move(builder.Roots());
}

std::optional<std::vector<SceneObject*>> ContentLoader::BuildFile(const std::filesystem::path& file,
                                                                  FileKind kind,
                                                                  std::vector<ContentError>* errors) {
    const std::optional<std::string> text = ReadFileText(file);
    if (!text) {
        if (errors) errors->push_back({ShownName(file), 0, "cannot read the file"});
        return std::nullopt;
    }
    return BuildText(*text, ShownName(file), kind, errors);
}

}  // namespace ardeno
