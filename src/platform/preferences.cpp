// The typed front of every preferences backend, and the process-wide store behind Preferences.
// Turns typed gets and sets into backend Values, applies "another kind reads as absent", and tells
// the change observer about each committed change in the documented text form; paces the retries
// of an unwritable store. Knows no backend's storage.
#include "platform/preferences.h"

#include <charconv>
#include <string>
#include <utility>

#include "platform/float_text.h"

namespace ardeno {

namespace {

// Wraps typed calls around a backend's untyped ones and holds the store and observer that the
// process shares. A set packs the value with its kind and hands it to Write(); a typed get checks
// the kind that Read() returns. When a change call returns true, the report is made here, through
// the text helpers to Notify(); otherwise the backend calls the same Report functions itself. The
// installed store, the app's observer and the retry clock live in function-local statics, so they
// are ready at first use.
std::string FloatText(float value) {
    char buffer[32];
    const auto result = FloatToChars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The text carries no kind: the integer 5 and the string "5" both give 5.
std::string ValueText(const PreferencesStore::Value& value) {
    switch (value.kind) {
        case PreferencesStore::Value::Kind::Int:
            return std::to_string(value.intValue);
        case PreferencesStore::Value::Kind::Float:
            return FloatText(value.floatValue);
        case PreferencesStore::Value::Kind::String:
            return value.stringValue;
    }
    return {};
}

std::string AssignmentText(std::string_view key, const PreferencesStore::Value& value) {
    std::string text(key);
    text += " = ";
    text += ValueText(value);
    return text;
}

std::unique_ptr<PreferencesStore>& InstalledStore() {
    static std::unique_ptr<PreferencesStore> store;
    return store;
}

PreferencesStore::ChangeObserver& AppObserver() {
    static PreferencesStore::ChangeObserver observer;
    return observer;
}

float& SecondsSinceRetry() {
    static float seconds = 0.0f;
    return seconds;
}

}  // namespace

int32_t PreferencesStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const std::optional<Value> value = Read(key);
    // A key holding a Float gives the default here, though HasKey() is true for it.
    return value && value->kind == Value::Kind::Int ? value->intValue : defaultValue;
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
    const std::optional<Value> value = Read(key);
    return value && value->kind == Value::Kind::Float ? value->floatValue : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::optional<Value> value = Read(key);
    if (value && value->kind == Value::Kind::String) return std::move(value->stringValue);
    return std::string(defaultValue);
}

void PreferencesStore::SetInt(std::string_view key, int32_t value) {
    Value stored;
    stored.kind = Value::Kind::Int;
    stored.intValue = value;
    // Reporting after false would announce the change ahead of, or in addition to, the backend's
    // own report.
    if (Write(key, stored)) ReportAssignment(key, stored);
}

void PreferencesStore::SetFloat(std::string_view key, float value) {
    Value stored;
    stored.kind = Value::Kind::Float;
    stored.floatValue = value;
    if (Write(key, stored)) ReportAssignment(key, stored);
}

void PreferencesStore::SetString(std::string_view key, std::string_view value) {
    Value stored;
    stored.kind = Value::Kind::String;
    stored.stringValue = std::string(value);
    if (Write(key, stored)) ReportAssignment(key, stored);
}

bool PreferencesStore::HasKey(std::string_view key) const {
    return Read(key).has_value();
}

void PreferencesStore::DeleteKey(std::string_view key) {
    if (Erase(key)) ReportDeletion(key);
}

void PreferencesStore::DeleteAll() {
    if (EraseAll()) ReportDeleteAll();
}

std::vector<std::string> PreferencesStore::Keys() const {
    return AllKeys();
}

std::optional<std::string> PreferencesStore::ValueAsText(std::string_view key) const {
    const std::optional<Value> value = Read(key);
    if (!value) return std::nullopt;
    return ValueText(*value);
}

void PreferencesStore::ReportAssignment(std::string_view key, const Value& value) const {
    Notify(AssignmentText(key, value));
}

void PreferencesStore::ReportDeletion(std::string_view key) const {
    std::string text = "delete ";
    text += key;
    Notify(text);
}

void PreferencesStore::ReportDeleteAll() const {
    Notify("delete-all");
}

void PreferencesStore::Notify(std::string_view change) const {
    // Calling an empty std::function throws, so a store without an observer stays silent.
    if (observer_) observer_(change);
}

PreferencesStore& Preferences::Current() {
    std::unique_ptr<PreferencesStore>& store = InstalledStore();
    if (!store) {
        store = CreateMemoryPreferences();
        // The store gets a copy, so the shared observer remains for whichever store is installed
        // next.
        store->SetChangeObserver(AppObserver());
    }
    return *store;
}

void Preferences::Install(std::unique_ptr<PreferencesStore> store) {
    // The previous store is destroyed here, so a reference from Current() must not be kept across
    // this call.
    InstalledStore() = std::move(store);
    // After a null store this is skipped, and the next Current() creates the memory store.
    if (InstalledStore()) InstalledStore()->SetChangeObserver(AppObserver());
    SecondsSinceRetry() = 0.0f;
}

void Preferences::SetChangeObserver(PreferencesStore::ChangeObserver observer) {
    AppObserver() = std::move(observer);
    // Current() creates the memory store when none is installed yet; a later Install() replaces it
    // and passes the observer on.
    Current().SetChangeObserver(AppObserver());
}

void Preferences::AdvanceTime(float seconds) {
    float& since = SecondsSinceRetry();
    since += seconds;
    if (since < kRetrySeconds) return;
    // Time beyond the interval is dropped, not carried over: a single step of 25 seconds gives one
    // retry, and the next is due 10 seconds later.
    since = 0.0f;
    Current().RetryPendingWrites();
}

}  // namespace ardeno
