// Selector resolution over the live scenes, through the field reflection.
#include "platform/automation_selector.h"

#include <algorithm>
#include <cstdint>

#include "platform/reflection.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace ardeno {

// A value is reached by its address, or, for lists that cannot hand out element addresses, by list
// and index. Element decides which, and this picks the matching conversion.
std::string SelectorResult::ValueText() const {
    std::string out;
    if (listType)
        listType->list.elementToText(list, index, out);
    else if (type)
        type->toText(address, out);
    return out;
}

// Returns false if the text cannot be read as the type, or if the result holds no value.
bool SelectorResult::SetFromText(std::string_view text) const {
    if (listType) return listType->list.elementFromText(list, index, text);
    return type && type->fromText(address, text);
}

namespace {

struct Head {
    std::string typeName;
    std::string filterField, filterValue;
    bool hasFilter = false;
};

// Splits "Type(field=value).rest" into the head and the rest (starting at '.' or '[').
bool ParseHead(std::string_view selector, Head* head, std::string_view* rest, std::string* problem) {
    // The type name runs up to the first '.', '[' or '('. "Button(name=Play).interactable" gives
    // the type Button, the filter name = Play and the rest ".interactable".
    size_t i = 0;
    while (i < selector.size() && selector[i] != '.' && selector[i] != '[' && selector[i] != '(') ++i;
    head->typeName = std::string(selector.substr(0, i));
    if (i < selector.size() && selector[i] == '(') {
        // The first ')' ends the filter, so its value cannot contain one. A second '=' is allowed
        // and belongs to the value.
        const size_t close = selector.find(')', i);
        const size_t eq = selector.find('=', i);
        if (close == std::string_view::npos || eq == std::string_view::npos || eq > close) {
            *problem = "expected Type(field=value)";
            return false;
        }
        head->hasFilter = true;
        head->filterField = std::string(selector.substr(i + 1, eq - i - 1));
        head->filterValue = std::string(selector.substr(eq + 1, close - eq - 1));
        i = close + 1;
    }
    *rest = selector.substr(i);
    return true;
}

// A type without the filter's field does not match, rather than being an error. Values are
// compared as exact text, without the numeric comparison that `expect` uses, so the filter has to
// be written as ValueToText prints it.
bool Matches(Behaviour* b, const Head& head) {
    if (!head.hasFilter) return true;
    const TypeInfo& type = b->GetType();
    const FieldInfo* field = type.FindField(head.filterField);
    if (!field) return false;
    return ValueToText(*field->type, field->address(type.fromBehaviour(b))) == head.filterValue;
}

// Leaves the kind at its default and fills in just the reason, which callers put into their
// messages.
SelectorResult Missing(std::string problem) {
    SelectorResult r;
    r.problem = std::move(problem);
    return r;
}

// A behaviour result also carries its scene object, while a scene object leaves behaviour unset;
// Member and `dump` depend on that difference. A null pointer fails both casts and ends as
// "reference is none".
SelectorResult OfObject(EngineObject* object) {
    SelectorResult r;
    if (auto* b = dynamic_cast<Behaviour*>(object)) {
        r.kind = SelectorResult::Kind::Object;
        r.behaviour = b;
        r.object = &b->Object();
    } else if (auto* so = dynamic_cast<SceneObject*>(object)) {
        r.kind = SelectorResult::Kind::Object;
        r.object = so;
    } else {
        r.problem = "reference is none";
    }
    return r;
}

SelectorResult OfValue(const ValueType* type, void* address) {
    SelectorResult r;
    r.kind = SelectorResult::Kind::Value;
    r.type = type;
    r.address = address;
    return r;
}

// One ".name" step.
SelectorResult Member(const SelectorResult& at, const std::string& name) {
    // On an object, a field of the behaviour is tried first, then another behaviour on the same
    // object by type name. A field therefore hides a behaviour type of the same name.
    if (at.kind == SelectorResult::Kind::Object) {
        if (at.behaviour) {
            const TypeInfo& type = at.behaviour->GetType();
            if (const FieldInfo* f = type.FindField(name))
                return OfValue(f->type, f->address(type.fromBehaviour(at.behaviour)));
        }
        // A behaviour of that type on the same object.
        if (const TypeInfo* t = TypeRegistry::Find(name))
            for (const auto& b : at.object->Behaviours())
                if (!b->IsDestroyed() && b->GetType().IsA(*t)) return OfObject(b.get());
        return Missing("no field or behaviour \"" + name + "\" on " + at.object->Path());
    }
    if (at.kind == SelectorResult::Kind::Value && at.type) {
        // A reference is followed without extra syntax: the name is looked up again on the object
        // it points at. That second call gets an object, so it goes no deeper.
        if (at.type->kind == FieldKind::ObjectRef) {
            EngineObject* target = ResolveHandle(at.type->getHandle(at.address));
            if (!target) return Missing("reference is none");
            return Member(OfObject(target), name);
        }
        // A record's fields lie within the value itself, while an asset's fields are reached
        // through its address, which may be null.
        if (at.type->kind == FieldKind::Record ||
            (at.type->kind == FieldKind::AssetRef && at.type->assetAddress)) {
            const TypeInfo* record = at.type->recordType();
            void* address =
                at.type->kind == FieldKind::Record ? at.address : at.type->assetAddress(at.address);
            if (!address) return Missing("the resource is none");
            if (const FieldInfo* f = record->FindField(name)) return OfValue(f->type, f->address(address));
            return Missing("no field \"" + name + "\" in " + record->name);
        }
    }
    // List elements held by index also end here, because they carry no type of their own to step
    // into.
    return Missing("\"" + name + "\" follows a value that has no fields");
}

SelectorResult Element(const SelectorResult& at, size_t index) {
    if (at.kind != SelectorResult::Kind::Value || !at.type || at.type->kind != FieldKind::List)
        return Missing("[" + std::to_string(index) + "] follows a value that is not a list");
    const ListOps& ops = at.type->list;
    // Checked before the address is taken, since the list can be shorter now than when the script
    // was written.
    if (index >= ops.size(at.address)) return Missing("index " + std::to_string(index) + " is past the end");
    // With an element address the result is an ordinary value and the selector can go on into it.
    // Otherwise the list, its type and the index are kept, and the conversions go through the
    // list.
    if (ops.at) return OfValue(ops.element, ops.at(at.address, index));
    SelectorResult r;
    r.kind = SelectorResult::Kind::Value;
    r.listType = at.type;
    r.list = at.address;
    r.index = index;
    return r;
}

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// The length of the identifier at the start of text (0: none there).
size_t NameLength(std::string_view text) {
    // For "a1.b" this gives 2; a leading digit gives 0.
    if (text.empty() || !IsNameStart(text[0])) return 0;
    size_t n = 1;
    while (n < text.size() && (IsNameStart(text[n]) || (text[n] >= '0' && text[n] <= '9'))) ++n;
    return n;
}

}  // namespace

// Checks the grammar alone, without touching the scenes, so it can run while a script is parsed.
// It returns the first problem, or nothing for a well-formed selector.
std::optional<std::string> SelectorFormError(std::string_view selector, bool headOnly) {
    const std::string quoted = "\"" + std::string(selector) + "\"";
    std::string_view rest = selector;
    if (!rest.empty() && rest[0] == '/') {
        if (headOnly) return "expected Type or Type(field=value), not the path " + quoted;
        // The path ends at the first '.' or '[', so object names with those characters cannot be
        // written in a path.
        const std::string_view path = rest.substr(0, rest.find_first_of(".["));
        rest.remove_prefix(path.size());
        // Steps from slash to slash. In "/A//B" the slashes at 2 and 3 are neighbours, so the name
        // between them is empty. A lone "/" and a trailing slash are caught the same way, with the
        // end of the path as the next stop.
        for (size_t at = 0; at < path.size();) {
            const size_t next = std::min(path.find('/', at + 1), path.size());
            if (next == at + 1) return "an empty object name in the path " + quoted;
            at = next;
        }
    } else {
        const size_t type = NameLength(rest);
        if (type == 0) return "a selector starts with a type name or \"/\": " + quoted;
        rest.remove_prefix(type);
        if (!rest.empty() && rest[0] == '(') {
            const size_t field = NameLength(rest.substr(1));
            const size_t close = rest.find(')');
            // The size test comes before rest[field + 1] is read, so a selector cut off after the
            // field name does not read past the end.
            if (field == 0 || rest.size() < field + 2 || rest[field + 1] != '=' ||
                close == std::string_view::npos)
                return "expected Type(field=value) in " + quoted;
            rest.remove_prefix(close + 1);
        }
        if (headOnly && !rest.empty()) return "expected Type or Type(field=value), not " + quoted;
    }
    // Each pass removes one ".name" or "[index]" step from the front or returns, so the loop ends.
    while (!rest.empty()) {
        if (rest[0] == '.') {
            const size_t name = NameLength(rest.substr(1));
            if (name == 0) return "a field or behaviour name must follow \".\" in " + quoted;
            rest.remove_prefix(name + 1);
        } else if (rest[0] == '[') {
            // A close of 1 means empty brackets. The minus sign is refused here, so negative
            // indices are reported when the script is parsed.
            const size_t close = rest.find(']');
            int64_t index = 0;
            if (close == std::string_view::npos || close == 1 || rest[1] == '-' ||
                !ParseIntText(rest.substr(1, close - 1), &index))
                return "expected [index] in " + quoted;
            rest.remove_prefix(close + 1);
        } else {
            return "unexpected \"" + std::string(rest) + "\" in " + quoted;
        }
    }
    return std::nullopt;
}

// An empty result can mean no match or a bad selector; callers tell them apart by problem, which
// must not be null and should be empty on entry.
std::vector<Behaviour*> MatchBehaviours(std::string_view selector, std::string* problem) {
    Head head;
    std::string_view rest;
    std::vector<Behaviour*> found;
    if (!ParseHead(selector, &head, &rest, problem)) return found;
    if (!rest.empty()) {
        *problem = "expected Type or Type(field=value)";
        return found;
    }
    const TypeInfo* type = TypeRegistry::Find(head.typeName);
    if (!type) {
        *problem = "unknown type \"" + head.typeName + "\"";
        return found;
    }
    // IsA lets behaviours of derived types match too. Destroyed ones are filtered out because the
    // world's list may still hold them.
    for (Behaviour* b : World::Current().StepOrder())
        if (!b->IsDestroyed() && b->GetType().IsA(*type) && Matches(b, head)) found.push_back(b);
    return found;
}

// Finds a starting object, then applies the steps from left to right. The result holds raw
// pointers into live objects, so it should be used at once and resolved again after a frame has
// run.
SelectorResult ResolveSelector(std::string_view selector, bool followFinalReference) {
    SelectorResult at;
    std::string_view rest;
    if (!selector.empty() && selector[0] == '/') {
        // The path goes up to the first step, so "/Menu/Play.Button" splits into "/Menu/Play" and
        // ".Button".
        const size_t cut = selector.find_first_of(".[");
        const std::string_view path = selector.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view{} : selector.substr(cut);
        EngineObject* object = FindObjectByPathText(path, nullptr);
        if (!object) return Missing("no object at " + std::string(path));
        at = OfObject(object);
    } else {
        Head head;
        std::string problem;
        if (!ParseHead(selector, &head, &rest, &problem)) return Missing(problem);
        const TypeInfo* type = TypeRegistry::Find(head.typeName);
        if (!type) return Missing("unknown type \"" + head.typeName + "\"");
        // If several behaviours match, the first in step order is taken; a filter or a path picks
        // out another.
        Behaviour* first = nullptr;
        for (Behaviour* b : World::Current().StepOrder())
            if (!b->IsDestroyed() && b->GetType().IsA(*type) && Matches(b, head)) {
                first = b;
                break;
            }
        // The message repeats the selector without its steps, because it was the head that matched
        // nothing.
        if (!first)
            return Missing("no live " + std::string(selector.substr(0, selector.size() - rest.size())));
        at = OfObject(first);
    }
    // Stops at the first step that fails and keeps its reason, so the message names the step that
    // broke and not a later one.
    while (!rest.empty() && at.kind != SelectorResult::Kind::Missing) {
        if (rest[0] == '.') {
            rest.remove_prefix(1);
            const size_t cut = rest.find_first_of(".[");
            // For ".target.size" the name is "target", and ".size" is left for the next pass.
            const std::string name(rest.substr(0, cut));
            rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut);
            at = Member(at, name);
        } else if (rest[0] == '[') {
            const size_t close = rest.find(']');
            int64_t index;
            // The index is parsed signed and tested for negatives before the cast to size_t, which
            // would turn -1 into a huge number.
            if (close == std::string_view::npos || !ParseIntText(rest.substr(1, close - 1), &index) ||
                index < 0)
                return Missing("bad index in selector");
            rest = rest.substr(close + 1);
            at = Element(at, static_cast<size_t>(index));
        } else {
            return Missing("unexpected \"" + std::string(rest) + "\" in selector");
        }
    }
    // References in the middle of a selector are followed by Member; this flag decides only about
    // the last one. `expect` wants the object, `set` the field. Elements held by index have no
    // type and are returned as they are.
    if (followFinalReference && at.kind == SelectorResult::Kind::Value && at.type &&
        at.type->kind == FieldKind::ObjectRef) {
        EngineObject* target = ResolveHandle(at.type->getHandle(at.address));
        return target ? OfObject(target) : Missing("reference is none");
    }
    return at;
}

}  // namespace ardeno
