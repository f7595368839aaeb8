// The persisted facts of the catalogue: one unlock flag per car model and the first-run flag, each
// a typed value cached in memory over the preferences store (Preferences::Current()). Read by the
// main menu, the AR target handler, the catalogue and the compare-with buttons. Reads are served
// from the cache; a write costs one store write and the next read one store read. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "persistence/ArdenoCarModel.h"

namespace ardeno {

class GameDataUtility {
    // The behaviour the typed values share: the store key, the cached value, and whether a write
    // through this object makes the next read go back to the store. `Value()` reads the property,
    // `SetValue()` writes it; a write of a value equal to the cached one does nothing.
    template <typename T>
    class StoredData {
    public:
        T Value();
        void SetValue(const T& value);

    protected:
        StoredData(std::string keyName, const T& constructionDefault);
        bool StoreHasKey() const;

    private:
        std::string _keyData;
        bool _isDataChanged;
        T _dataValue;
    };

public:
    // Stored as the integer 1 or 0; only a stored 1 reads as true.
    class BooleanData : public StoredData<bool> {
    public:
        BooleanData(std::string keyName, bool defaultValue);
    };

    class IntegerData : public StoredData<int32_t> {
    public:
        IntegerData(std::string keyName, int32_t defaultValue);
        bool IsExist() const { return StoreHasKey(); }
    };

    class FloatData : public StoredData<float> {
    public:
        explicit FloatData(std::string keyName);
    };

    class StringData : public StoredData<std::string> {
    public:
        explicit StringData(std::string keyName);
        bool IsExist() const { return StoreHasKey(); }
    };

    GameDataUtility() = delete;

    // The fourteen values, created together (each reading its key once) on the first use of any.
    static BooleanData& IsTamoUnlocked();
    static BooleanData& IsLunetUnlocked();
    static BooleanData& IsVeskoUnlocked();
    static BooleanData& IsDorviUnlocked();
    static BooleanData& IsKestanlocked();
    static BooleanData& IsRimbaUnlocked();
    static BooleanData& IsOrlaUnlocked();
    static BooleanData& IsOrlaHatchbackUnlocked();
    static BooleanData& IsMarloUnlocked();
    static BooleanData& IsMarloHatchbackUnlocked();
    static BooleanData& IsMarloRUnlocked();
    static BooleanData& IsPavenaUnlocked();
    static BooleanData& IsGaldraUnlocked();
    static BooleanData& IsFirstPlay();

    // The unlock flag of a car model, the same object on every call; nullptr outside 0-12.
    static BooleanData* GetCarUnlockedStatus(ArdenoCarModel carModel);

    // Deletes every stored key except the first-play flag's. Values already created keep what they
    // cached until a write through them sends their next read back to the store.
    static void Reset();

    // Test only: discards the fourteen values and creates them afresh from the store installed
    // now, as at a new start. References and pointers obtained before are no longer valid.
    static void ReloadForTests();

private:
    struct Values;
    static Values& Current();
    static std::unique_ptr<Values> values_;

    static constexpr std::string_view _KeyTamoIsUnlocked = "0";
    static constexpr std::string_view _KeyLunetIsUnlocked = "1";
    static constexpr std::string_view _KeyVeskoIsUnlocked = "2";
    static constexpr std::string_view _KeyDorviIsUnlocked = "3";
    static constexpr std::string_view _KeyKestaIsUnlocked = "4";
    static constexpr std::string_view _KeyRimbaIsUnlocked = "5";
    static constexpr std::string_view _KeyOrlaIsUnlocked = "6";
    static constexpr std::string_view _KeyOrlaHatchbackIsUnlocked = "7";
    static constexpr std::string_view _KeyMarloIsUnlocked = "8";
    static constexpr std::string_view _KeyMarloHatchbackIsUnlocked = "9";
    static constexpr std::string_view _KeyMarloRIsUnlocked = "10";
    static constexpr std::string_view _KeyPavenaIsUnlocked = "11";
    static constexpr std::string_view _KeyGaldraIsUnlocked = "12";
    static constexpr std::string_view _IsFirstPlay = "13";
};

}  // namespace ardeno
