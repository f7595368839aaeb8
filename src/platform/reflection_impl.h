// Template part of the field reflection: the ValueType of each supported C++ type.
// Included by reflection.h only.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/asset_ref.h"
#include "platform/json.h"

namespace ardeno {

// The TypeInfo of a behaviour type, filled when the type registers itself; usable with an
// incomplete T (references between libraries need no header of the referenced type).
template <typename T>
struct TypeSlot {
    // An inline static gives one variable per T for the whole program, however many files include
    // this header. It is null until the type registers, and the path lookup takes null to mean a
    // scene object, so registration must come before references to T are resolved.
    static inline const TypeInfo* info = nullptr;
};

namespace reflection_detail {

// The helpers from here to RefFromText are not templates: the traits below pass them plain
// pointers and a TypeInfo, so their code exists once rather than for each field type.
void AppendVector(std::string& out, const float* values, int count);
bool ParseVectorText(std::string_view text, float* values, int count);
bool ReadJsonNumber(const JsonValue& json, JsonReadContext& ctx, double* out, const char* what);
bool ReadJsonFloats(const JsonValue& json, JsonReadContext& ctx, float* values, int count, const char* what);
void ReadJsonRecord(const TypeInfo& type, void* record, const JsonValue& json, JsonReadContext& ctx);
void CopyRecord(const TypeInfo& type, void* dst, const void* src, const RefRemapper& remap);
void RecordToText(const TypeInfo& type, const void* record, std::string& out);
std::string RefToText(ObjectHandle handle);
bool RefFromText(std::string_view text, const TypeInfo* target, ObjectHandle* out);

// The general template has no definition, so declaring a field of an unsupported type fails to
// compile instead of failing at run time.
template <typename T>
struct ValueTraits;  // specialised below

template <>
struct ValueTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static std::string Name() { return "boolean"; }
    static void ToText(const bool& v, std::string& out) { out += v ? "true" : "false"; }
    static bool FromText(bool& v, std::string_view t) {
        // The comma operator assigns first and then returns true. The other traits use the same
        // form, and pair ctx.Error with false in the same way.
        if (t == "true") return v = true, true;
        if (t == "false") return v = false, true;
        return false;
    }
    static bool FromJson(bool& v, const JsonValue& j, JsonReadContext& ctx) {
        if (!j.IsBool())
            return ctx.Error(j.line, "expected a boolean, found " + std::string(j.KindName())), false;
        v = j.boolean;
        return true;
    }
};

// bool counts as an integral type in C++, so it is excluded here to keep it on its own
// specialisation.
template <typename T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct ValueTraits<T> {
    static constexpr FieldKind kind = FieldKind::Int;
    static std::string Name() { return "integer"; }
    // to_string promotes small types to int, so a uint8_t of 65 is written as "65" and not as the
    // character A.
    static void ToText(const T& v, std::string& out) { out += std::to_string(v); }
    static bool FromText(T& v, std::string_view t) {
        int64_t n;
        // The number is parsed at 64 bits and checked against T before narrowing. For a uint8_t,
        // 300 and -1 are both refused instead of wrapping to 44 and 255.
        if (!ParseIntText(t, &n) || n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
            return false;
        v = static_cast<T>(n);
        return true;
    }
    static bool FromJson(T& v, const JsonValue& j, JsonReadContext& ctx) {
        // A JSON number has to be marked as an integer as well, so 1.5 is refused rather than cut
        // to 1.
        if (!j.IsNumber() || !j.isInteger)
            return ctx.Error(j.line, "expected an integer, found " + std::string(j.KindName())), false;
        if (j.integer < std::numeric_limits<T>::min() || j.integer > std::numeric_limits<T>::max())
            return ctx.Error(j.line, "integer out of range"), false;
        v = static_cast<T>(j.integer);
        return true;
    }
};

template <>
struct ValueTraits<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static std::string Name() { return "number"; }
    static void ToText(const float& v, std::string& out) { out += FloatToText(v); }
    static bool FromText(float& v, std::string_view t) { return ParseFloatText(t, &v); }
    static bool FromJson(float& v, const JsonValue& j, JsonReadContext& ctx) {
        double d;
        if (!ReadJsonNumber(j, ctx, &d, "a number")) return false;
        // JSON numbers are held as double, so the value is rounded to the nearest float here.
        v = static_cast<float>(d);
        return true;
    }
};

template <>
struct ValueTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static std::string Name() { return "string"; }
    // The text is added without quotes or escapes, so a string holding ", " inside a list looks
    // like two elements.
    static void ToText(const std::string& v, std::string& out) { out += v; }
    static bool FromText(std::string& v, std::string_view t) { return v = std::string(t), true; }
    static bool FromJson(std::string& v, const JsonValue& j, JsonReadContext& ctx) {
        if (!j.IsString())
            return ctx.Error(j.line, "expected a string, found " + std::string(j.KindName())), false;
        v = j.text;
        return true;
    }
};

template <NamedEnum E>
struct ValueTraits<E> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static std::string Name() { return "enumeration"; }
    static void ToText(const E& v, std::string& out) {
        const std::string_view name = EnumName(v);
        // A value without a name is still shown, as its number. Reading goes through names alone,
        // in text and in JSON.
        if (name.empty())
            out += std::to_string(static_cast<long long>(v));
        else
            out += name;
    }
    static bool FromText(E& v, std::string_view t) {
        if (auto e = EnumFromName<E>(t)) return v = *e, true;
        return false;
    }
    static bool FromJson(E& v, const JsonValue& j, JsonReadContext& ctx) {
        if (!j.IsString())
            return ctx.Error(j.line, "expected a name, found " + std::string(j.KindName())), false;
        if (auto e = EnumFromName<E>(j.text)) return v = *e, true;
        ctx.Error(j.line, "unknown name \"" + j.text + "\"");
        return false;
    }
};

// An optional string: null in content, "null" as text.
template <>
struct ValueTraits<std::optional<std::string>> {
    static constexpr FieldKind kind = FieldKind::String;
    static std::string Name() { return "string or null"; }
    static void ToText(const std::optional<std::string>& v, std::string& out) { out += v ? *v : "null"; }
    static bool FromText(std::optional<std::string>& v, std::string_view t) {
        // The word null is reserved in the text form: it clears the value, so a string with
        // exactly that content can be set from JSON but not from text. An empty text gives an
        // empty string, not a missing one.
        if (t == "null")
            v.reset();
        else
            v = std::string(t);
        return true;
    }
    static bool FromJson(std::optional<std::string>& v, const JsonValue& j, JsonReadContext& ctx) {
        if (j.IsNull()) return v.reset(), true;
        if (!j.IsString())
            return ctx.Error(j.line, "expected a string or null, found " + std::string(j.KindName())), false;
        v = j.text;
        return true;
    }
};

// Shared by types that are N floats in a row. The casts below treat the object as a float array,
// so T must hold its components first, in order and without padding.
template <typename T, int N, FieldKind K>
struct FloatTupleTraits {
    static constexpr FieldKind kind = K;
    static std::string Name() { return "list of " + std::to_string(N) + " numbers"; }
    static void ToText(const T& v, std::string& out) {
        AppendVector(out, reinterpret_cast<const float*>(&v), N);
    }
    static bool FromText(T& v, std::string_view t) {
        // The components are written straight into v, so a text that fails midway can leave the
        // leading ones changed: "(1, x, 3)" sets the first to 1 and returns false.
        return ParseVectorText(t, reinterpret_cast<float*>(&v), N);
    }
    static bool FromJson(T& v, const JsonValue& j, JsonReadContext& ctx) {
        return ReadJsonFloats(j, ctx, reinterpret_cast<float*>(&v), N, nullptr);
    }
};

template <>
struct ValueTraits<Vector2> : FloatTupleTraits<Vector2, 2, FieldKind::Vector2> {};
template <>
struct ValueTraits<Vector3> : FloatTupleTraits<Vector3, 3, FieldKind::Vector3> {};
template <>
struct ValueTraits<Color> : FloatTupleTraits<Color, 4, FieldKind::Color> {};

// Rotations are written as Euler angles in degrees, read back in [0, 360).
template <>
struct ValueTraits<Quaternion> {
    static constexpr FieldKind kind = FieldKind::Quaternion;
    static std::string Name() { return "rotation"; }
    static void ToText(const Quaternion& v, std::string& out) {
        // The angles are passed on as an array starting at x, which relies on Vector3 keeping x, y
        // and z next to each other.
        const Vector3 e = v.EulerAngles();
        AppendVector(out, &e.x, 3);
    }
    static bool FromText(Quaternion& v, std::string_view t) {
        // The angles go to a local array first, so the rotation changes only when all three were
        // read.
        float e[3];
        if (!ParseVectorText(t, e, 3)) return false;
        v = Quaternion::Euler(e[0], e[1], e[2]);
        return true;
    }
    static bool FromJson(Quaternion& v, const JsonValue& j, JsonReadContext& ctx) {
        float e[3];
        if (!ReadJsonFloats(j, ctx, e, 3, nullptr)) return false;
        v = Quaternion::Euler(e[0], e[1], e[2]);
        return true;
    }
};

template <>
struct ValueTraits<Color32> {
    static constexpr FieldKind kind = FieldKind::Color32;
    static std::string Name() { return "list of 4 bytes"; }
    static void ToText(const Color32& v, std::string& out) {
        out += "(" + std::to_string(v.r) + ", " + std::to_string(v.g) + ", " + std::to_string(v.b) + ", " +
               std::to_string(v.a) + ")";
    }
    static bool FromText(Color32& v, std::string_view t) {
        float f[4];
        if (!ParseVectorText(t, f, 4)) return false;
        // The range is tested before the cast, so a large number such as 1e20 never reaches the
        // conversion to int. The last test refuses fractions: 12.5 differs from its int form 12.
        for (float x : f)
            if (x < 0 || x > 255 || x != static_cast<int>(x)) return false;
        v = {static_cast<uint8_t>(f[0]), static_cast<uint8_t>(f[1]), static_cast<uint8_t>(f[2]),
             static_cast<uint8_t>(f[3])};
        return true;
    }
    static bool FromJson(Color32& v, const JsonValue& j, JsonReadContext& ctx) {
        float f[4];
        if (!ReadJsonFloats(j, ctx, f, 4, nullptr)) return false;
        // The same limits as in FromText, but here a bad component is reported at the line of the
        // list, not at that of the element.
        for (float x : f)
            if (x < 0 || x > 255 || x != static_cast<int>(x))
                return ctx.Error(j.line, "expected bytes 0..255"), false;
        v = {static_cast<uint8_t>(f[0]), static_cast<uint8_t>(f[1]), static_cast<uint8_t>(f[2]),
             static_cast<uint8_t>(f[3])};
        return true;
    }
};

template <typename T>
struct ValueTraits<Ref<T>> {
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    static std::string Name() { return "reference"; }
    // Looked up at each call rather than stored, because the slot may be filled after the
    // ValueType was built. Null stands for a scene object, which needs no search among behaviours.
    static const TypeInfo* Target() {
        if constexpr (std::is_same_v<T, SceneObject>)
            return nullptr;
        else
            return TypeSlot<T>::info;
    }
    static void ToText(const Ref<T>& v, std::string& out) { out += RefToText(v.Handle()); }
    static bool FromText(Ref<T>& v, std::string_view t) {
        // The handle is stored only after the path was found, so a failed lookup keeps the old
        // reference.
        ObjectHandle h;
        if (!RefFromText(t, Target(), &h)) return false;
        v = Ref<T>::FromHandle(h);
        return true;
    }
    static bool FromJson(Ref<T>& v, const JsonValue& j, JsonReadContext& ctx) {
        if (j.IsNull()) return v = Ref<T>(), true;
        if (!j.IsString())
            return ctx.Error(j.line, "expected an object path, found " + std::string(j.KindName())), false;
        // The object may come later in the same file, so only the address of the field is kept
        // until references are resolved. The value must stay alive and must not move before then.
        Ref<T>* slot = &v;
        ctx.DeferReference(j.text, j.line, Target(), [slot](EngineObject* object) {
            *slot = Ref<T>::FromHandle(object ? object->Handle() : ObjectHandle{});
        });
        // True means only that the path was taken for later; whether it leads to an object is not
        // known yet.
        return true;
    }
};

template <typename T>
struct ValueTraits<AssetRef<T>> {
    static constexpr FieldKind kind = FieldKind::AssetRef;
    static std::string Name() { return "resource path"; }
    static void ToText(const AssetRef<T>& v, std::string& out) { out += v ? v.Path() : "none"; }
    // Loading needs a JsonReadContext, which the text form does not have, so an asset can be shown
    // as text but not set from it.
    static bool FromText(AssetRef<T>&, std::string_view) { return false; }
    static bool FromJson(AssetRef<T>& v, const JsonValue& j, JsonReadContext& ctx) {
        if (j.IsNull()) return v = AssetRef<T>(), true;
        if (!j.IsString())
            return ctx.Error(j.line, "expected a resource path, found " + std::string(j.KindName())), false;
        // LoadAsset returns a shared_ptr<void>, and the cast back is unchecked. The typeid passed
        // along is what tells the loader to return a T.
        auto asset = std::static_pointer_cast<T>(ctx.LoadAsset(typeid(T), j.text, j.line));
        // The error was already recorded by LoadAsset, so none is added here, and v keeps its
        // former asset.
        if (!asset) return false;
        v = AssetRef<T>(std::move(asset), j.text);
        return true;
    }
};

// Engine objects are kept out even if they have a StaticType, because they are referred to by
// handle and not copied or read as plain values.
template <typename T>
concept Record = requires {
    T::StaticType();
}
&&!std::is_base_of_v<EngineObject, T>;

template <Record T>
struct ValueTraits<T> {
    static constexpr FieldKind kind = FieldKind::Record;
    static std::string Name() { return T::StaticType().name; }
    static void ToText(const T& v, std::string& out) { RecordToText(T::StaticType(), &v, out); }
    static bool FromText(T&, std::string_view) { return false; }
    static bool FromJson(T& v, const JsonValue& j, JsonReadContext& ctx) {
        if (!j.IsObject())
            return ctx.Error(j.line, "expected an object, found " + std::string(j.KindName())), false;
        ReadJsonRecord(T::StaticType(), &v, j, ctx);
        // True says only that the value was an object. Errors in its fields reach the context
        // alone, so a caller must look there as well.
        return true;
    }
};

template <typename T>
struct ValueTraits<std::vector<T>> {
    static constexpr FieldKind kind = FieldKind::List;
    static std::string Name() { return "list"; }
    static void ToText(const std::vector<T>& v, std::string& out) {
        out += "[";
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ", ";
            // Elements of std::vector<bool> are packed bits rather than bool objects, so they are
            // written here directly. The list code below treats them apart for the same reason.
            if constexpr (std::is_same_v<T, bool>)
                out += v[i] ? "true" : "false";
            else
                ValueTraits<T>::ToText(v[i], out);
        }
        out += "]";
    }
    static bool FromText(std::vector<T>&, std::string_view) { return false; }
    static bool FromJson(std::vector<T>& v, const JsonValue& j, JsonReadContext& ctx) {
        if (!j.IsArray())
            return ctx.Error(j.line, "expected a list, found " + std::string(j.KindName())), false;
        // Clearing first makes every element start from its default, so a field missing in the
        // JSON does not keep the value of an old element.
        v.clear();
        // The full size is set before any element is read. Growing the list during the loop could
        // move its elements and break the addresses that Ref fields hand to DeferReference.
        v.resize(j.items.size());
        bool ok = true;
        for (size_t i = 0; i < j.items.size(); ++i) {
            if constexpr (std::is_same_v<T, bool>) {
                // A packed bit cannot bind to a bool&, so the value goes through a local; it stays
                // false if the item is not a boolean.
                bool b = false;
                ok = ValueTraits<bool>::FromJson(b, j.items[i], ctx) && ok;
                v[i] = b;
            } else {
                // The call stands before "&& ok" so that it runs even after a failure. With two
                // bad items, both get an error.
                ok = ValueTraits<T>::FromJson(v[i], j.items[i], ctx) && ok;
            }
        }
        return ok;
    }
};

// Copies by kind, going down into records and lists so that a reference at any depth passes
// through the remapper. A list of records, for example, goes from here to CopyRecord, which calls
// back for each field.
template <typename T>
void CopyValue(T& dst, const T& src, const RefRemapper& remap) {
    if constexpr (ValueTraits<T>::kind == FieldKind::ObjectRef) {
        // A plain assignment would leave the copy pointing into the original hierarchy. Handles
        // outside it come back from Remap unchanged.
        dst = T::FromHandle(remap.Remap(src.Handle()));
    } else if constexpr (ValueTraits<T>::kind == FieldKind::Record) {
        CopyRecord(T::StaticType(), &dst, &src, remap);
    } else if constexpr (ValueTraits<T>::kind == FieldKind::List) {
        using E = typename T::value_type;
        if constexpr (std::is_same_v<E, bool>) {
            dst = src;
        } else {
            // The destination takes the size of the source, and then each element is copied over
            // what it holds.
            dst.resize(src.size());
            for (size_t i = 0; i < src.size(); ++i) CopyValue<E>(dst[i], src[i], remap);
        }
    } else {
        dst = src;
    }
}

// Builds the table of untyped operations for T. The lambdas capture nothing, so they turn into
// plain function pointers, and each casts its void pointer back to T. Passing a pointer to another
// type is undefined behaviour, so the caller must pair a value with its own ValueType.
template <typename T>
ValueType MakeValueType() {
    using Traits = ValueTraits<T>;
    ValueType vt;
    vt.kind = Traits::kind;
    vt.name = Traits::Name();
    vt.toText = [](const void* v, std::string& out) { Traits::ToText(*static_cast<const T*>(v), out); };
    vt.fromText = [](void* v, std::string_view t) { return Traits::FromText(*static_cast<T*>(v), t); };
    vt.fromJson = [](void* v, const JsonValue& j, JsonReadContext& ctx) {
        return Traits::FromJson(*static_cast<T*>(v), j, ctx);
    };
    vt.copy = [](void* d, const void* s, const RefRemapper& r) {
        CopyValue<T>(*static_cast<T*>(d), *static_cast<const T*>(s), r);
    };
    // The optional entries are set only for kinds that support them and stay null otherwise, so
    // test the kind or the pointer before a call. if constexpr also keeps code such as
    // T::FromHandle from being compiled for other types.
    if constexpr (Traits::kind == FieldKind::ObjectRef) {
        vt.getHandle = [](const void* v) { return static_cast<const T*>(v)->Handle(); };
        vt.setHandle = [](void* v, ObjectHandle h) { *static_cast<T*>(v) = T::FromHandle(h); };
        vt.refTargetType = [] { return Traits::Target(); };
    }
    if constexpr (Traits::kind == FieldKind::Record) {
        vt.recordType = [] { return &T::StaticType(); };
    }
    if constexpr (Traits::kind == FieldKind::AssetRef) {
        using A = std::remove_cvref_t<decltype(*std::declval<T>().Get())>;
        // Only an asset that is itself a record has fields to walk into. For other assets both
        // entries stay null.
        if constexpr (Record<A>) {
            vt.recordType = [] { return &A::StaticType(); };
            vt.assetAddress = [](const void* v) -> void* { return static_cast<const T*>(v)->Get(); };
        }
    }
    if constexpr (Traits::kind == FieldKind::List) {
        using E = typename T::value_type;
        // The element's own ValueType makes nesting work: for a list of lists, it has its list
        // entries filled too.
        vt.list.element = &ValueTypeOf<E>();
        vt.list.size = [](const void* l) { return static_cast<const T*>(l)->size(); };
        vt.list.resize = [](void* l, size_t n) { static_cast<T*>(l)->resize(n); };
        // Packed bits have no address, so at stays null and elements are reached through the two
        // text functions alone.
        if constexpr (std::is_same_v<E, bool>) {
            vt.list.elementToText = [](const void* l, size_t i, std::string& out) {
                out += (*static_cast<const T*>(l))[i] ? "true" : "false";
            };
            vt.list.elementFromText = [](void* l, size_t i, std::string_view t) {
                bool b;
                if (!ValueTraits<bool>::FromText(b, t)) return false;
                (*static_cast<T*>(l))[i] = b;
                return true;
            };
        } else {
            // No bounds check is made, so i must be below size. The address holds only until the
            // list is resized.
            vt.list.at = [](void* l, size_t i) -> void* { return &(*static_cast<T*>(l))[i]; };
            vt.list.elementToText = [](const void* l, size_t i, std::string& out) {
                ValueTraits<E>::ToText((*static_cast<const T*>(l))[i], out);
            };
            vt.list.elementFromText = [](void* l, size_t i, std::string_view t) {
                return ValueTraits<E>::FromText((*static_cast<T*>(l))[i], t);
            };
        }
    }
    return vt;
}

}  // namespace reflection_detail

template <typename T>
const ValueType& ValueTypeOf() {
    // Built once per T on the first call, and its address stays the same until the program ends.
    // FieldInfo::type and ListOps::element rely on this when they keep pointers to it.
    static const ValueType type = reflection_detail::MakeValueType<T>();
    return type;
}

}  // namespace ardeno
