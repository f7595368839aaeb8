// The cached typed values over the preferences store, and the fourteen values of the catalogue.
// Every read and write goes through Preferences::Current(); nothing here knows how it is stored.
// The values are created lazily, never at static initialisation, so that they read the store the
// app installs at start-up rather than the memory store that serves before it.
#include "persistence/GameDataUtility.h"

#include <utility>

#include "platform/preferences.h"

namespace ardeno {

namespace {

// Keeps typed values cached in memory over the preferences store. Overloads of ReadStored and
// WriteStored pick the store call for each kind, and StoredData builds its cache on them. One
// lazily created Values object holds the catalogue's flags, and the accessors return references
// into it. The store must therefore be installed before the first access. Reset works on the store
// alone and does not touch the cached values.
bool ReadStored(std::string_view key, bool defaultValue) {
    // A bool is kept as an integer and only 1 means true: a stored 2 reads as false, even when the
    // default is true.
    return Preferences::Current().GetInt(key, defaultValue ? 1 : 0) == 1;
}
int32_t ReadStored(std::string_view key, int32_t defaultValue) {
    return Preferences::Current().GetInt(key, defaultValue);
}
float ReadStored(std::string_view key, float defaultValue) {
    return Preferences::Current().GetFloat(key, defaultValue);
}
std::string ReadStored(std::string_view key, const std::string& defaultValue) {
    return Preferences::Current().GetString(key, defaultValue);
}

// The overloads are chosen by the exact kind of T. A further kind needs a reader, a writer and an
// explicit instantiation below.
void WriteStored(std::string_view key, bool value) {
    Preferences::Current().SetInt(key, value ? 1 : 0);
}
void WriteStored(std::string_view key, int32_t value) {
    Preferences::Current().SetInt(key, value);
}
void WriteStored(std::string_view key, float value) {
    Preferences::Current().SetFloat(key, value);
}
void WriteStored(std::string_view key, const std::string& value) {
    Preferences::Current().SetString(key, value);
}

}  // namespace

// keyName has been moved from by the time the value is read, so the read uses _keyData. This
// relies on _keyData being declared before _dataValue in the class. The default is only a fallback
// for reading and is not written to the store.
template <typename T>
GameDataUtility::StoredData<T>::StoredData(std::string keyName, const T& constructionDefault)
    : _keyData(std::move(keyName)),
      _isDataChanged(false),
      _dataValue(ReadStored(_keyData, constructionDefault)) {}

// After a write the value is read back once, with the kind's zero value for an absent key.
template <typename T>
T GameDataUtility::StoredData<T>::Value() {
    if (!_isDataChanged) return _dataValue;
    // Clearing the flag limits this to one read per change. For example, IsFirstPlay starts true
    // without a key; SetValue(false) stores 0, the next Value() reads 0 back as false, and later
    // calls use the cache. Had the key been deleted in between, T{} would also give false, not the
    // construction default true.
    _isDataChanged = false;
    _dataValue = ReadStored(_keyData, T{});
    return _dataValue;
}

template <typename T>
void GameDataUtility::StoredData<T>::SetValue(const T& value) {
    // The comparison is with the cached value, not the store. Setting false on a car flag that
    // began as false for lack of a key writes nothing, so the key stays absent.
    if (value == _dataValue) return;
    WriteStored(_keyData, value);
    _dataValue = value;
    _isDataChanged = true;
}

// Asks the store at each call, so it can tell a default held in the cache from a value that was
// really saved.
template <typename T>
bool GameDataUtility::StoredData<T>::StoreHasKey() const {
    return Preferences::Current().HasKey(_keyData);
}

// The template bodies are defined in this source file, so other sources can link only against the
// kinds instantiated here.
template class GameDataUtility::StoredData<bool>;
template class GameDataUtility::StoredData<int32_t>;
template class GameDataUtility::StoredData<float>;
template class GameDataUtility::StoredData<std::string>;

GameDataUtility::BooleanData::BooleanData(std::string keyName, bool defaultValue)
    : StoredData(std::move(keyName), defaultValue) {}

GameDataUtility::IntegerData::IntegerData(std::string keyName, int32_t defaultValue)
    : StoredData(std::move(keyName), defaultValue) {}

// The fixed default equals T{}, so an absent key reads as zero both at construction and after a
// write. The same holds for the empty string below.
GameDataUtility::FloatData::FloatData(std::string keyName) : StoredData(std::move(keyName), 0.0f) {}

GameDataUtility::StringData::StringData(std::string keyName)
    : StoredData(std::move(keyName), std::string()) {}

// Members in key order: each reads its key once, when the whole set is created.
struct GameDataUtility::Values {
    BooleanData IsTamoUnlocked{std::string(_KeyTamoIsUnlocked), false};
    BooleanData IsLunetUnlocked{std::string(_KeyLunetIsUnlocked), false};
    BooleanData IsVeskoUnlocked{std::string(_KeyVeskoIsUnlocked), false};
    BooleanData IsDorviUnlocked{std::string(_KeyDorviIsUnlocked), false};
    BooleanData IsKestanlocked{std::string(_KeyKestaIsUnlocked), false};
    BooleanData IsRimbaUnlocked{std::string(_KeyRimbaIsUnlocked), false};
    BooleanData IsOrlaUnlocked{std::string(_KeyOrlaIsUnlocked), false};
    BooleanData IsOrlaHatchbackUnlocked{std::string(_KeyOrlaHatchbackIsUnlocked), false};
    BooleanData IsMarloUnlocked{std::string(_KeyMarloIsUnlocked), false};
    BooleanData IsMarloHatchbackUnlocked{std::string(_KeyMarloHatchbackIsUnlocked), false};
    BooleanData IsMarloRUnlocked{std::string(_KeyMarloRIsUnlocked), false};
    BooleanData IsPavenaUnlocked{std::string(_KeyPavenaIsUnlocked), false};
    BooleanData IsGaldraUnlocked{std::string(_KeyGaldraIsUnlocked), false};
    // The only flag that defaults to true: a store without this key counts as a first play.
    BooleanData IsFirstPlay{std::string(_IsFirstPlay), true};
};

std::unique_ptr<GameDataUtility::Values> GameDataUtility::values_;

GameDataUtility::Values& GameDataUtility::Current() {
    // The first access reads all the keys at once. Installing another store later does not refresh
    // values already cached.
    if (!values_) values_ = std::make_unique<Values>();
    return *values_;
}

// The reference returned here and by the accessors below stays valid until ReloadForTests replaces
// the whole set.
GameDataUtility::BooleanData& GameDataUtility::IsTamoUnlocked() {
    return Current().IsTamoUnlocked;
}
GameDataUtility::BooleanData& GameDataUtility::IsLunetUnlocked() {
    return Current().IsLunetUnlocked;
}
GameDataUtility::BooleanData& GameDataUtility::IsVeskoUnlocked() {
    return Current().IsVeskoUnlocked;
}
GameDataUtility::BooleanData& GameDataUtility::IsDorviUnlocked() {
    return Current().IsDorviUnlocked;
}
GameDataUtility::BooleanData& GameDataUtility::IsKestanlocked() {
    return Current().IsKestanlocked;
}
GameDataUtility::BooleanData& GameDataUtility::IsRimbaUnlocked() {
    return Current().IsRimbaUnlocked;
}
GameDataUtility::BooleanData& GameDataUtility::IsOrlaUnlocked() {
    return Current().IsOrlaUnlocked;
}
GameDataUtility::BooleanData& GameDataUtility::IsOrlaHatchbackUnlocked() {
    return Current().IsOrlaHatchbackUnlocked;
}
GameDataUtility::BooleanData& GameDataUtility::IsMarloUnlocked() {
    return Current().IsMarloUnlocked;
}
GameDataUtility::BooleanData& GameDataUtility::IsMarloHatchbackUnlocked() {
    return Current().IsMarloHatchbackUnlocked;
}
GameDataUtility::BooleanData& GameDataUtility::IsMarloRUnlocked() {
    return Current().IsMarloRUnlocked;
}
GameDataUtility::BooleanData& GameDataUtility::IsPavenaUnlocked() {
    return Current().IsPavenaUnlocked;
}
GameDataUtility::BooleanData& GameDataUtility::IsGaldraUnlocked() {
    return Current().IsGaldraUnlocked;
}
GameDataUtility::BooleanData& GameDataUtility::IsFirstPlay() {
    return Current().IsFirstPlay;
}

GameDataUtility::BooleanData* GameDataUtility::GetCarUnlockedStatus(ArdenoCarModel carModel) {
    // The enum value is the index, so the entries must follow the enumerators' order: MarloR is 10
    // and picks the eleventh entry, IsMarloRUnlocked. If the count grows without a new entry here,
    // the array still compiles, with a null member pointer in the last place.
    static constexpr BooleanData Values::*kCarFlags[kArdenoCarModelCount] = {
        &Values::IsTamoUnlocked,           &Values::IsLunetUnlocked,         &Values::IsVeskoUnlocked,
        &Values::IsDorviUnlocked,          &Values::IsKestanlocked,          &Values::IsRimbaUnlocked,
        &Values::IsOrlaUnlocked,           &Values::IsOrlaHatchbackUnlocked, &Values::IsMarloUnlocked,
        &Values::IsMarloHatchbackUnlocked, &Values::IsMarloRUnlocked,        &Values::IsPavenaUnlocked,
        &Values::IsGaldraUnlocked,
    };
    const auto index = static_cast<int32_t>(carModel);
    // An enum variable can hold a number without an enumerator. Values such as -1 or 13 give
    // nullptr, which callers have to test for.
    if (index < 0 || index >= kArdenoCarModelCount) return nullptr;
    return &(Current().*kCarFlags[index]);
}

// Key by key rather than clearing the store and writing the first-play flag back: the flag's
// stored value (of whatever kind) is never absent, not even for a moment.
void GameDataUtility::Reset() {
    PreferencesStore& store = Preferences::Current();
    for (const std::string& key : store.Keys()) {
        // Removes every other key the store lists, including any that do not belong to the values
        // above.
        if (key != _IsFirstPlay) store.DeleteKey(key);
    }
}

void GameDataUtility::ReloadForTests() {
    // The old set must go first, because Current() creates one only when there is none. References
    // obtained earlier dangle after this and must be fetched again.
    values_.reset();
    Current();
}

}  // namespace ardeno
