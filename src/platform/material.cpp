// Materials, the shader catalogue, and the reader of material assets.
#include "platform/material.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/content_loader.h"
#include "platform/content_path.h"
#include "platform/file_io.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/model.h"
#include "platform/resources.h"

namespace ardeno {

namespace {

// Turns JSON and GLB content into shared materials and models, and keeps the list of shaders that
// materials refer to by name. Two readers are registered with the resource system during static
// initialisation and run when an asset is read. Reading a material looks up its shader, and the
// first such lookup loads the catalogue. The catalogue holds its shaders through unique_ptr, so a
// shader's address does not change as the list grows.
std::vector<std::unique_ptr<Shader>>& Catalogue() {
    static std::vector<std::unique_ptr<Shader>> shaders;
    return shaders;
}

bool gCatalogueRead = false;

// The flag is set before anything can fail, so a missing or malformed catalogue is tried and
// reported once, not on each lookup; it then stays empty until ReloadCatalogue.
void ReadCatalogue() {
    gCatalogueRead = true;
    Catalogue().clear();
    std::string error;
    auto file = ResolveContentPath(Resources::ContentRoot(), "shaders/Shaders", ".json", &error);
    if (!file) return;
    const std::string text = ReadFileText(*file).value_or("");
    JsonParseResult parsed = ParseJson(text);
    const std::string shown = ContentLoader::ShownName(*file);
    if (!parsed.value) {
        Log::Error(shown + ":" + std::to_string(parsed.error.line) + ": " + parsed.error.message);
        return;
    }
    const JsonValue* shaders = parsed.value->Find("shaders");
    if (!shaders || !shaders->IsObject()) {
        Log::Error(shown + ":1: expected {\"shaders\": {\"Name\": \"program\", ...}}");
        return;
    }
    // An entry whose program is not a string is skipped without a message, so its name is later
    // reported as an unknown shader by ReadMaterial.
    for (const auto& [name, program] : shaders->members)
        if (program.IsString()) Catalogue().push_back(std::make_unique<Shader>(name, program.text));
}

// Needs exactly four numbers, alpha included, and does not clamp them. *out is written only on
// success.
bool ReadColor(const JsonValue& v, Color* out) {
    if (!v.IsArray() || v.items.size() != 4) return false;
    float c[4];
    for (int i = 0; i < 4; ++i) {
        if (!v.items[i].IsNumber()) return false;
        c[i] = static_cast<float>(v.items[i].number);
    }
    *out = {c[0], c[1], c[2], c[3]};
    return true;
}

// content/<path>.json: {"shader": "Name", "colors": {"_Prop": [r, g, b, a]}, "floats": {"_Prop": x}}
std::shared_ptr<void> ReadMaterial(const std::filesystem::path& file, std::string_view path,
                                   std::string* error) {
    const std::string text = ReadFileText(file).value_or("");
    const std::string shown = ContentLoader::ShownName(file);
    JsonParseResult parsed = ParseJson(text);
    if (!parsed.value) {
        *error = shown + ":" + std::to_string(parsed.error.line) + ": " + parsed.error.message;
        return nullptr;
    }
    const JsonValue& doc = *parsed.value;
    // Returns null so that each check below can set the message and leave in one statement; a
    // half-filled material is dropped with it.
    auto fail = [&](int line, const std::string& message) -> std::shared_ptr<void> {
        *error = shown + ":" + std::to_string(line) + ": " + message;
        return nullptr;
    };
    // Find also gives nullptr when the document is not an object, so this check covers that case
    // too.
    const JsonValue* shaderName = doc.Find("shader");
    if (!shaderName || !shaderName->IsString()) return fail(doc.line, "a material needs a \"shader\"");
    const Shader* shader = Shader::Find(shaderName->text);
    if (!shader) return fail(shaderName->line, "unknown shader \"" + shaderName->text + "\"");
    auto material = std::make_shared<Material>(std::string(path), shader);
    for (const auto& [key, value] : doc.members) {
        if (key == "shader") continue;
        if (key == "colors" && value.IsObject()) {
            for (const auto& [prop, c] : value.members) {
                Color color;
                if (!ReadColor(c, &color)) return fail(c.line, "a colour is [r, g, b, a]");
                material->SetColor(prop, color);
            }
        } else if (key == "floats" && value.IsObject()) {
            for (const auto& [prop, f] : value.members) {
                if (!f.IsNumber()) return fail(f.line, "expected a number");
                material->SetFloat(prop, static_cast<float>(f.number));
            }
        } else {
            // Also reached when "colors" or "floats" is present but is not an object.
            return fail(value.line, "unknown key \"" + key + "\" in a material");
        }
    }
    return material;
}

// A model is checked whole when it is read, so that a damaged one is refused with the content
// that names it, and converted when first drawn or measured.
std::shared_ptr<void> ReadModel(const std::filesystem::path& file, std::string_view path,
                                std::string* error) {
    auto bytes = ReadFileBytes(file);
    std::shared_ptr<Model> model = bytes ? ReadGlbOnDemand(*bytes, std::string(path), error) : nullptr;
    if (!bytes) *error = "cannot read the file";
    // Runs after the line above so that both kinds of failure get the file name in front, as in
    // "<name>: cannot read the file".
    if (!model) *error = ContentLoader::ShownName(file) + ": " + *error;
    return model;
}

// The constant exists only for its initialiser, which does the registering. Each reader must
// create the type it is registered under, because shared_ptr<void> carries no type to check later.
[[maybe_unused]] const bool kRegistered = [] {
    Resources::RegisterAssetKind(typeid(Material), ".json", ReadMaterial);
    Resources::RegisterAssetKind(typeid(Model), ".glb", ReadModel);
    return true;
}();

}  // namespace

// The match is exact and case-sensitive. Names cannot repeat, since ParseJson rejects duplicate
// keys. The catalogue keeps ownership of the result.
const Shader* Shader::Find(std::string_view name) {
    if (!gCatalogueRead) ReadCatalogue();
    for (const auto& s : Catalogue())
        if (s->Name() == name) return s.get();
    return nullptr;
}

// Only marks the catalogue as stale: the old entries stay until the next Find clears and reads
// them again.
void Shader::ReloadCatalogue() {
    gCatalogueRead = false;
}

// A property that was never set reads as opaque white, not as Color's default of all zeros;
// HasColor tells the two cases apart.
Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(std::string(property));
    return it == colors_.end() ? Color::White() : it->second;
}

float Material::GetFloat(std::string_view property, float fallback) const {
    auto it = floats_.find(std::string(property));
    return it == floats_.end() ? fallback : it->second;
}

}  // namespace ardeno
