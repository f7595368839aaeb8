// Field reflection: every behaviour and record declares its fields once, in order, with
//   static void Describe(TypeBuilder<Self>& t) { t.Field("name", &Self::name); }
// (a behaviour's base fields come first by themselves)
// and that one declaration serves the content loader (fields set from JSON by name), Instantiate
// (field copies with reference remapping), the automation (selectors, reading and writing values
// as text) and dump. No-argument operations can be declared too (t.Action("Deactive",
// &Self::Deactive)) so that content can bind buttons and animation ends to them by name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine_object.h"
#include "platform/enum_names.h"
#include "platform/maths.h"
#include "platform/ref.h"

namespace ardeno {

class Behaviour;
class SceneObject;
class JsonValue;
struct TypeInfo;
struct ValueType;

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vector2,
    Vector3,
    Quaternion,
    Color,
    Color32,
    ObjectRef,
    AssetRef,
    List,
    Record,
};

// Maps handles of a copied hierarchy to their copies; handles outside it map to themselves.
class RefRemapper {
public:
    virtual ~RefRemapper() = default;
    virtual ObjectHandle Remap(ObjectHandle handle) const = 0;
};

// What reading content needs: where errors go, and how object paths and assets are resolved.
class JsonReadContext {
public:
    virtual ~JsonReadContext() = default;
    // Records an error at a line of the file being read (the loader adds the file name).
    virtual void Error(int line, std::string message) = 0;
    // Resolves an object path once every object of the file exists; `assign` receives the object
    // (already checked against `targetType`, nullptr when the path is "none" or null).
    virtual void DeferReference(std::string path, int line, const TypeInfo* targetType,
                                std::function<void(EngineObject*)> assign) = 0;
    // Loads an asset of the given kind by resource path; nullptr with an error recorded on failure.
    virtual std::shared_ptr<void> LoadAsset(const std::type_info& kind, std::string_view path, int line) = 0;
};

struct ListOps {
    const ValueType* element = nullptr;
    size_t (*size)(const void* list) = nullptr;
    void (*resize)(void* list, size_t n) = nullptr;
    // Address of an element, or nullptr where elements are not addressable (lists of booleans).
    void* (*at)(void* list, size_t i) = nullptr;
    void (*elementToText)(const void* list, size_t i, std::string& out) = nullptr;
    bool (*elementFromText)(void* list, size_t i, std::string_view text) = nullptr;
};

// Operations on one C++ value type, through untyped pointers to values of that type.
struct ValueType {
    FieldKind kind;
    std::string name;  // for messages: "float", "list of ColorType", "reference to Button"
    void (*toText)(const void* value, std::string& out) = nullptr;
    bool (*fromText)(void* value, std::string_view text) = nullptr;
    bool (*fromJson)(void* value, const JsonValue& json, JsonReadContext& ctx) = nullptr;
    void (*copy)(void* dst, const void* src, const RefRemapper& remap) = nullptr;
    // ObjectRef: the handle held, and the type it must point to (nullptr: a scene object).
    ObjectHandle (*getHandle)(const void* value) = nullptr;
    void (*setHandle)(void* value, ObjectHandle handle) = nullptr;
    const TypeInfo* (*refTargetType)() = nullptr;
    ListOps list;                                        // List
    const TypeInfo* (*recordType)() = nullptr;           // Record, and AssetRef of a record
    void* (*assetAddress)(const void* value) = nullptr;  // AssetRef of a record: the asset, or null
};

struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    std::function<void*(void* object)> address;  // object: pointer to the described class
    // A string field naming a text resource by path: content naming one that cannot be read is
    // a content fault, found when the content is loaded.
    bool namesTextResource = false;
};

struct ActionInfo {
    std::string name;
    std::function<void(void* object)> invoke;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    bool isBehaviour = false;
    // Behaviours: whether the type has its own OnUpdate / OnAfterUpdate (the base's do nothing).
    bool hasUpdateStep = true;
    bool hasAfterUpdateStep = true;
    std::function<std::unique_ptr<Behaviour>()> create;  // behaviours that content may create
    // Converts a Behaviour* of this type to the pointer that FieldInfo::address expects.
    std::function<void*(Behaviour*)> fromBehaviour;
    std::function<void*()> createRecord;  // records: a new default value
    std::function<void(void*)> destroyRecord;
    std::vector<FieldInfo> fields;  // base fields first, in declaration order
    std::vector<ActionInfo> actions;

    bool IsA(const TypeInfo& other) const;
    const FieldInfo* FindField(std::string_view fieldName) const;
    const ActionInfo* FindAction(std::string_view actionName) const;
};

// All behaviour types by name, for the content loader and the automation's selectors.
class TypeRegistry {
public:
    static void Register(const TypeInfo& type);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
};

// ---------------------------------------------------------------------------------------------
// Value types: ValueTypeOf<T>() returns the operations for T.

template <typename T>
const ValueType& ValueTypeOf();

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <typename V, typename Owner>
    void Field(std::string name, V Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>, "field of an unrelated class");
        info_.fields.push_back({std::move(name), &ValueTypeOf<V>(), [member](void* object) -> void* {
                                    return &(static_cast<T*>(object)->*member);
                                }});
    }

    // A string field whose value is the resource path of a text resource ("Specs/Tamo").
    template <typename Owner>
    void TextResourceField(std::string name, std::string Owner::*member) {
        Field(std::move(name), member);
        info_.fields.back().namesTextResource = true;
    }

    template <typename Owner>
    void Action(std::string name, void (Owner::*method)()) {
        static_assert(std::is_base_of_v<Owner, T>, "action of an unrelated class");
        info_.actions.push_back(
            {std::move(name), [method](void* object) { (static_cast<T*>(object)->*method)(); }});
    }

private:
    TypeInfo& info_;
};

namespace reflection_detail {

template <typename T>
concept Described = requires(TypeBuilder<T>& b) {
    T::Describe(b);
};

template <typename T>
TypeInfo* BuildRecordType(const char* name) {
    auto* info = new TypeInfo();
    info->name = name;
    info->createRecord = [] { return static_cast<void*>(new T()); };
    info->destroyRecord = [](void* p) { delete static_cast<T*>(p); };
    TypeBuilder<T> builder(*info);
    T::Describe(builder);
    return info;
}

}  // namespace reflection_detail

// Declares the TypeInfo of a record (plain value struct with a static Describe).
#define ARDENO_RECORD(Class)                                                                                 \
public:                                                                                                      \
    static const ::ardeno::TypeInfo& StaticType() {                                                          \
        static const ::ardeno::TypeInfo* info = ::ardeno::reflection_detail::BuildRecordType<Class>(#Class); \
        return *info;                                                                                        \
    }

// Text form of values: numbers in the shortest form that reads back to the same float, booleans
// true/false, enumerations by name, vectors and colours as "(a, b, c)", a missing reference "none".
std::string FloatToText(float value);
bool ParseFloatText(std::string_view text, float* out);
bool ParseIntText(std::string_view text, int64_t* out);

// The text of a field value (lists as "[a, b]", records as "{field: value, ...}").
std::string ValueToText(const ValueType& type, const void* value);

// Object path of a live object ("/Root/Child/Leaf"), for references shown as text.
std::string ObjectPathOf(const EngineObject* object);
// Resolves "/Root/Child" among the live scenes (for references written as text).
EngineObject* FindObjectByPathText(std::string_view path, const TypeInfo* targetType);

}  // namespace ardeno

#include "platform/reflection_impl.h"
