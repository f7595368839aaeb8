// Field reflection: the type registry, text forms of values and the record helpers.
#include "platform/reflection.h"

#include <charconv>
#include <cmath>
#include <map>

#include "platform/float_text.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace ardeno {

// Climbs the base chain and compares addresses, not names, so it relies on each type having a
// single TypeInfo. A type counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// Looks only in this type's own list and does not climb the bases as FindAction does, because that
// list already holds the base fields first. The result points into the vector, so adding fields
// later can invalidate it.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// Starts at the most derived type, so an action declared there hides one of the same name in a
// base.
const ActionInfo* TypeInfo::FindAction(std::string_view actionName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const ActionInfo& a : t->actions)
            if (a.name == actionName) return &a;
    return nullptr;
}

namespace {
std::map<std::string, const TypeInfo*, std::less<>>& Registry() {
    // Built on first use, so a registration that runs during static initialisation finds the map
    // ready. The transparent std::less<> lets Find search with a string_view without making a
    // string.
    static std::map<std::string, const TypeInfo*, std::less<>> registry;
    return registry;
}
}  // namespace

void TypeRegistry::Register(const TypeInfo& type) {
    // Only the address is kept, so the TypeInfo must live as long as the registry. A later type
    // with the same name replaces the earlier one.
    Registry()[type.name] = &type;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, type] : Registry()) all.push_back(type);
    return all;
}

namespace reflection_detail {
const TypeInfo& RegisterBehaviourType(TypeInfo* info) {
    TypeRegistry::Register(*info);
    return *info;
}
}  // namespace reflection_detail

std::string FloatToText(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    if (value == 0.0f) value = 0.0f;  // no "-0"
    char buffer[32];
    auto [end, ec] = FloatToChars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

bool ParseFloatText(std::string_view text, float* out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    if (*begin == '+') ++begin;
    auto [end, ec] = FloatFromChars(begin, text.data() + text.size(), *out);
    // The whole text must be used up: "1.5x" is refused although its start is a number.
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseIntText(std::string_view text, int64_t* out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    // For "12ab" from_chars stores 12 and stops at the "a", so false comes back with *out already
    // changed. A number too large for int64_t also gives false, but leaves *out as it was.
    return ec == std::errc() && end == text.data() + text.size();
}

std::string ValueToText(const ValueType& type, const void* value) {
    std::string out;
    type.toText(value, out);
    return out;
}

// A behaviour gives the path of its object, so behaviours on one object share a path. Turning the
// text back into one of them needs the target type that FindObjectByPathText takes.
std::string ObjectPathOf(const EngineObject* object) {
    if (!object || object->IsDestroyed()) return "none";
    if (auto* so = dynamic_cast<const SceneObject*>(object)) return so->Path();
    if (auto* b = dynamic_cast<const Behaviour*>(object)) return b->Object().Path();
    return "none";
}

namespace {
// Siblings may share a name, so a match whose subtree lacks the tail does not end the search. For
// "A/B" with two children named A, where only the second has a B, the first call fails and the
// loop goes on to the second. An empty rest means that the path is used up.
SceneObject* FindInChildren(SceneObject& object, std::string_view rest) {
    if (rest.empty()) return &object;
    const size_t slash = rest.find('/');
    const std::string_view name = rest.substr(0, slash);
    const std::string_view tail =
        slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    for (Transform* child : object.GetTransform().Children())
        if (!child->Object().IsDestroyed() && child->Object().Name() == name)
            if (SceneObject* found = FindInChildren(child->Object(), tail)) return found;
    return nullptr;
}

// Without a target type the scene object itself is the answer; otherwise it is the first live
// behaviour of that type or of one derived from it.
EngineObject* AsTarget(SceneObject* object, const TypeInfo* targetType) {
    if (!object) return nullptr;
    if (!targetType) return object;
    for (const auto& b : object->Behaviours())
        if (!b->IsDestroyed() && b->GetType().IsA(*targetType)) return b.get();
    return nullptr;
}
}  // namespace

EngineObject* FindObjectByPathText(std::string_view path, const TypeInfo* targetType) {
    World* world = World::CurrentOrNull();
    // The size test comes before path[0], so an empty view is not indexed; it also refuses a lone
    // "/".
    if (!world || path.size() < 2 || path[0] != '/') return nullptr;
    path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Roots may share a name too. If the object found under one root lacks the wanted behaviour,
    // the next root is tried, but within a root only the first object matching the path is
    // considered.
    for (SceneObject* root : world->Roots())
        if (root->Name() == rootName)
            if (SceneObject* found = FindInChildren(*root, rest))
                if (EngineObject* target = AsTarget(found, targetType)) return target;
    return nullptr;
}

namespace reflection_detail {

void AppendVector(std::string& out, const float* values, int count) {
    out += "(";
    for (int i = 0; i < count; ++i) {
        if (i) out += ", ";
        out += FloatToText(values[i]);
    }
    out += ")";
}

bool ParseVectorText(std::string_view text, float* values, int count) {
    // "(1, 2, 3)", "1 2 3" and "1,2,3" are all accepted.
    std::string cleaned(text);
    // "(1, 2, 3)" becomes " 1  2  3 ", so the loop below only has to split at spaces.
    for (char& c : cleaned)
        if (c == '(' || c == ')' || c == ',') c = ' ';
    size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        while (pos < cleaned.size() && cleaned[pos] == ' ') ++pos;
        size_t end = pos;
        while (end < cleaned.size() && cleaned[end] != ' ') ++end;
        // An empty word means that the text ran out early: "1 2" with a count of 3 fails at i = 2,
        // when values[0] and values[1] are already written.
        if (end == pos || !ParseFloatText(std::string_view(cleaned).substr(pos, end - pos), &values[i]))
            return false;
        pos = end;
    }
    while (pos < cleaned.size() && cleaned[pos] == ' ') ++pos;
    // Anything but spaces after the last number is a surplus, so "1 2 3 4" is refused for a count
    // of 3.
    return pos == cleaned.size();
}

bool ReadJsonNumber(const JsonValue& json, JsonReadContext& ctx, double* out, const char* what) {
    if (!json.IsNumber()) {
        ctx.Error(json.line, std::string("expected ") + what + ", found " + std::string(json.KindName()));
        return false;
    }
    *out = json.number;
    return true;
}

bool ReadJsonFloats(const JsonValue& json, JsonReadContext& ctx, float* values, int count, const char*) {
    if (!json.IsArray() || static_cast<int>(json.items.size()) != count) {
        ctx.Error(json.line, "expected a list of " + std::to_string(count) + " numbers");
        return false;
    }
    // Elements are stored as they are read, so a bad third element leaves the first two
    // overwritten.
    for (int i = 0; i < count; ++i) {
        double d;
        if (!ReadJsonNumber(json.items[i], ctx, &d, "a number")) return false;
        values[i] = static_cast<float>(d);
    }
    return true;
}

void ReadJsonRecord(const TypeInfo& type, void* record, const JsonValue& json, JsonReadContext& ctx) {
    // The JSON's keys drive the loop, so a field that the content leaves out keeps the value it
    // had. An unknown key is reported and skipped, which lets one pass report several faults.
    for (const auto& [key, value] : json.members) {
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            ctx.Error(value.line, "unknown field \"" + key + "\" of " + type.name);
            continue;
        }
        // The returned bool is not used; a caller learns of faults through ctx.
        field->type->fromJson(field->address(record), value, ctx);
    }
}

void CopyRecord(const TypeInfo& type, void* dst, const void* src, const RefRemapper& remap) {
    // The const_cast is there because address takes a plain void*; copy receives the source as
    // const again. Handles pass through remap, so references inside a copied hierarchy can lead to
    // the copies.
    for (const FieldInfo& field : type.fields)
        field.type->copy(field.address(dst), field.address(const_cast<void*>(src)), remap);
}

void RecordToText(const TypeInfo& type, const void* record, std::string& out) {
    out += "{";
    bool first = true;
    for (const FieldInfo& field : type.fields) {
        if (!first) out += ", ";
        first = false;
        out += field.name + ": ";
        field.type->toText(field.address(const_cast<void*>(record)), out);
    }
    out += "}";
}

std::string RefToText(ObjectHandle handle) {
    return ObjectPathOf(ResolveHandle(handle));
}

// Reads back what RefToText writes. "none" is a valid value that empties the handle, while a path
// that finds nothing returns false and leaves *out alone.
bool RefFromText(std::string_view text, const TypeInfo* target, ObjectHandle* out) {
    if (text == "none") {
        *out = {};
        return true;
    }
    EngineObject* object = FindObjectByPathText(text, target);
    if (!object) return false;
    *out = object->Handle();
    return true;
}

}  // namespace reflection_detail
}  // namespace ardeno
