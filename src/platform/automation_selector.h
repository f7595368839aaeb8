// Selectors of the automation: name one scene object or one field value in the live scenes by
// the names the system already uses — `Type`, `Type.field`, `Type.field[i].sub`,
// `Type(field=value)`, `Type.a.b` (following references) and `/Path/To/Object`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ardeno {

class SceneObject;
class Behaviour;
struct ValueType;
struct TypeInfo;

struct SelectorResult {
    enum class Kind { Missing, Object, Value } kind = Kind::Missing;
    SceneObject* object = nullptr;    // Object: the scene object (also set for a behaviour)
    Behaviour* behaviour = nullptr;   // Object: the behaviour the selector ended on, if any
    const ValueType* type = nullptr;  // Value: its type and address
    void* address = nullptr;
    const ValueType* listType = nullptr;  // Value: an element of a list of booleans (no address)
    void* list = nullptr;
    size_t index = 0;
    std::string problem;  // Missing: why

    std::string ValueText() const;
    bool SetFromText(std::string_view text) const;
};

// Resolves a selector. With followFinalReference, a final reference field resolves to the object
// it points to (for active, tap, and reading a label's text).
SelectorResult ResolveSelector(std::string_view selector, bool followFinalReference);

// Checks a selector's form alone, resolving nothing: `/Path/To/Object` or `Type`, optionally
// `Type(field=value)`, followed by `.name` and `[index]` steps (headOnly: no path and no steps, as
// `expect count` takes). The reason when it is malformed; a well-formed selector that names
// nothing is a fault of the run, not of the script.
std::optional<std::string> SelectorFormError(std::string_view selector, bool headOnly);

// Every live behaviour (inactive objects included) that a `Type` or `Type(field=value)` selector
// matches, in step order.
std::vector<Behaviour*> MatchBehaviours(std::string_view selector, std::string* problem);

}  // namespace ardeno
