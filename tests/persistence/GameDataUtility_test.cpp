// The cached unlock and first-run flags over a store that counts its reads and writes: defaults
// on a fresh install, no store traffic for cached reads or equal writes, one read-back after each
// write, only a stored 1 as true, and Reset keeping the first-run flag.
#include "persistence/GameDataUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "platform/preferences.h"

namespace ardeno {
namespace {

// An in-memory store that counts what reaches it.
class CountingPreferences final : public PreferencesStore {
public:
    // Mutable because the store interface declares Read const, yet a read must still be counted. A
    // read of an absent key counts too, since the increment comes before the lookup.
    mutable int reads = 0;
    int writes = 0;

protected:
    std::optional<Value> Read(std::string_view key) const override {
        ++reads;
        const auto found = values_.find(key);
        return found == values_.end() ? std::nullopt : std::optional<Value>(found->second);
    }
    bool Write(std::string_view key, const Value& value) override {
        ++writes;
        values_.insert_or_assign(std::string(key), value);
        return true;
    }
    bool Erase(std::string_view key) override {
        // Looks the key up first and erases by iterator: the transparent comparator lets find take
        // a string_view, while erasing by such a key needs a newer standard. An absent key is not
        // an error and also returns true.
        if (auto found = values_.find(key); found != values_.end()) values_.erase(found);
        return true;
    }
    bool EraseAll() override {
        values_.clear();
        return true;
    }
    std::vector<std::string> AllKeys() const override {
        std::vector<std::string> keys;
        for (const auto& entry : values_) keys.push_back(entry.first);
        return keys;
    }

private:
    std::map<std::string, Value, std::less<>> values_;
};

class GameDataUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto store = std::make_unique<CountingPreferences>();
        // The raw pointer is taken before the store is moved into Preferences, which holds it from
        // then on. Tests reach the counters through it, so it must not be used after TearDown has
        // replaced the store.
        store_ = store.get();
        Preferences::Install(std::move(store));
    }
    void TearDown() override { Preferences::Install(nullptr); }

    // A new start of the app over what the store holds now.
    void Start() {
        // The reload itself reads the store, so the counters are zeroed after it, not before. That
        // also drops the writes a test made while seeding keys, leaving only the traffic the test
        // causes afterwards.
        GameDataUtility::ReloadForTests();
        store_->reads = 0;
        store_->writes = 0;
    }

    // Flags in model order, so that position n holds the flag for model number n.
    static std::vector<GameDataUtility::BooleanData*> CarFlags() {
        std::vector<GameDataUtility::BooleanData*> flags;
        for (int model = 0; model < kArdenoCarModelCount; ++model)
            flags.push_back(GameDataUtility::GetCarUnlockedStatus(static_cast<ArdenoCarModel>(model)));
        return flags;
    }

    CountingPreferences* store_ = nullptr;
};

TEST_F(GameDataUtilityTest, FreshInstallReadsDefaultsFromTheCacheAndWritesNothing) {
    // Calls the reload directly because Start would zero the very reads counted here: thirteen car
    // flags plus the first-run flag.
    GameDataUtility::ReloadForTests();
    EXPECT_EQ(store_->reads, 14) << "each of the fourteen values reads its key once";
    store_->reads = 0;
    for (int pass = 0; pass < 3; ++pass) {
        for (auto* flag : CarFlags()) EXPECT_FALSE(flag->Value());
        EXPECT_TRUE(GameDataUtility::IsFirstPlay().Value());
    }
    EXPECT_EQ(store_->reads, 0);
    EXPECT_EQ(store_->writes, 0);
    // A default lives in the cache only; reading it never puts its key into the store.
    EXPECT_TRUE(store_->Keys().empty());
}

TEST_F(GameDataUtilityTest, EqualWriteWritesNothingAndAWriteIsReadBackOnce) {
    Start();
    GameDataUtility::BooleanData& flag = GameDataUtility::IsOrlaUnlocked();
    // The cached default is already false, so this counts as no change.
    flag.SetValue(false);
    EXPECT_EQ(store_->writes, 0);

    flag.SetValue(true);
    EXPECT_EQ(store_->writes, 1);
    // Orla is model 6, counting from zero, hence the key. The fallback of -1 tells an absent key
    // from a stored 0.
    EXPECT_EQ(store_->GetInt("6", -1), 1);
    // The write leaves the cached value due for a re-read, so the first Value goes to the store
    // and the next two are served from the cache. The count restarts because the check above also
    // goes through the store.
    store_->reads = 0;
    EXPECT_TRUE(flag.Value());
    EXPECT_EQ(store_->reads, 1);
    EXPECT_TRUE(flag.Value());
    EXPECT_TRUE(flag.Value());
    EXPECT_EQ(store_->reads, 1);

    flag.SetValue(true);
    EXPECT_EQ(store_->writes, 1);
    // This flag defaults to true, so false is the change that reaches the store, as the integer 0.
    GameDataUtility::IsFirstPlay().SetValue(false);
    EXPECT_EQ(store_->GetInt("13", -1), 0);
}

TEST_F(GameDataUtilityTest, OnlyAStoredIntegerOneReadsTrue) {
    store_->SetInt("0", 1);
    store_->SetInt("1", 2);
    store_->SetInt("2", -1);
    // A string "1" and a float 1.0 are other kinds than the integer expected, so both flags fall
    // back to their default, false.
    store_->SetString("3", "1");
    store_->SetFloat("4", 1.0f);
    // The first-run flag defaults to true, so reading false here shows that a stored 2 is compared
    // with 1 and not replaced by the default.
    store_->SetInt("13", 2);
    Start();
    EXPECT_TRUE(GameDataUtility::IsTamoUnlocked().Value());
    EXPECT_FALSE(GameDataUtility::IsLunetUnlocked().Value());
    EXPECT_FALSE(GameDataUtility::IsVeskoUnlocked().Value());
    EXPECT_FALSE(GameDataUtility::IsDorviUnlocked().Value());
    EXPECT_FALSE(GameDataUtility::IsKestanlocked().Value());
    EXPECT_FALSE(GameDataUtility::IsFirstPlay().Value());
}

TEST_F(GameDataUtilityTest, EachModelHasItsOwnFlagUnderItsDecimalKey) {
    Start();
    // Listed in model order: the position in this list is both the model number and, written in
    // decimal, the key. A new model must be added at its matching place.
    const std::vector<GameDataUtility::BooleanData*> named = {
        &GameDataUtility::IsTamoUnlocked(),   &GameDataUtility::IsLunetUnlocked(),
        &GameDataUtility::IsVeskoUnlocked(),  &GameDataUtility::IsDorviUnlocked(),
        &GameDataUtility::IsKestanlocked(),   &GameDataUtility::IsRimbaUnlocked(),
        &GameDataUtility::IsOrlaUnlocked(),   &GameDataUtility::IsOrlaHatchbackUnlocked(),
        &GameDataUtility::IsMarloUnlocked(),  &GameDataUtility::IsMarloHatchbackUnlocked(),
        &GameDataUtility::IsMarloRUnlocked(), &GameDataUtility::IsPavenaUnlocked(),
        &GameDataUtility::IsGaldraUnlocked()};
    EXPECT_EQ(CarFlags(), named);
    EXPECT_EQ(CarFlags(), named) << "the same objects on every call";
    EXPECT_EQ(GameDataUtility::GetCarUnlockedStatus(static_cast<ArdenoCarModel>(-1)), nullptr);
    EXPECT_EQ(GameDataUtility::GetCarUnlockedStatus(static_cast<ArdenoCarModel>(kArdenoCarModelCount)),
              nullptr);

    for (int model = 0; model < kArdenoCarModelCount; ++model) {
        // The key count must grow by exactly one per model. If two models shared a key, the second
        // write would leave the count unchanged.
        named[model]->SetValue(true);
        EXPECT_EQ(store_->Keys().size(), static_cast<size_t>(model + 1));
        EXPECT_EQ(store_->GetInt(std::to_string(model), 0), 1) << "model " << model;
    }
}

TEST_F(GameDataUtilityTest, ResetKeepsTheFirstPlayFlagAndLeavesCachesAlone) {
    store_->SetInt("0", 1);
    store_->SetInt("12", 1);
    store_->SetString("unrelated", "x");
    // Stored as 0, the opposite of the default, so a flag that survives Reset can be told from one
    // that was lost and read as true again.
    store_->SetInt("13", 0);
    Start();
    ASSERT_TRUE(GameDataUtility::IsTamoUnlocked().Value());

    GameDataUtility::Reset();
    EXPECT_EQ(store_->Keys(), std::vector<std::string>{"13"});
    EXPECT_EQ(store_->GetInt("13", -1), 0);
    store_->reads = 0;
    // The key is gone from the store, but the flag still answers true from its cache; only the
    // reload in the next Start makes it false.
    EXPECT_TRUE(GameDataUtility::IsTamoUnlocked().Value()) << "cached values are not refreshed";
    EXPECT_EQ(store_->reads, 0);

    Start();
    for (auto* flag : CarFlags()) EXPECT_FALSE(flag->Value());
    EXPECT_FALSE(GameDataUtility::IsFirstPlay().Value());
}

TEST_F(GameDataUtilityTest, ResetWithoutAFirstPlayFlagLeavesItAbsent) {
    // With no key "13" beforehand, Reset must not create one: a 0 written back would make the next
    // start look like a later run.
    store_->SetInt("5", 1);
    GameDataUtility::Reset();
    EXPECT_TRUE(store_->Keys().empty());
    Start();
    EXPECT_TRUE(GameDataUtility::IsFirstPlay().Value());
}

// The re-read after a write uses the kind's zero value when the key has gone from the store.
TEST_F(GameDataUtilityTest, TypedFamilyDefaultsAndChangeTests) {
    using GDU = GameDataUtility;
    GDU::BooleanData boolean("b", true);
    GDU::IntegerData integer("i", 5);
    GDU::FloatData real("f");
    GDU::StringData text("s");
    EXPECT_TRUE(boolean.Value());
    EXPECT_EQ(integer.Value(), 5);
    EXPECT_EQ(real.Value(), 0.0f);
    EXPECT_EQ(text.Value(), "");
    EXPECT_FALSE(integer.IsExist());
    EXPECT_FALSE(text.IsExist());

    // Each value equals the cached one, so nothing is written. Negative zero compares equal to the
    // 0.0 held by the float.
    boolean.SetValue(true);
    real.SetValue(-0.0f);
    text.SetValue("");
    EXPECT_EQ(store_->writes, 0);

    boolean.SetValue(false);
    integer.SetValue(7);
    real.SetValue(1.5f);
    text.SetValue("Jet Black Pearl");
    EXPECT_EQ(store_->writes, 4);
    EXPECT_TRUE(integer.IsExist());
    EXPECT_TRUE(text.IsExist());
    // The keys go after the writes but before the first Value, while the read-back is still due.
    // The integer shows the rule best: built with default 5 and set to 7, it now reads 0.
    store_->DeleteAll();
    EXPECT_FALSE(boolean.Value());
    EXPECT_EQ(integer.Value(), 0);
    EXPECT_EQ(real.Value(), 0.0f);
    EXPECT_EQ(text.Value(), "");

    store_->writes = 0;
    real.SetValue(std::numeric_limits<float>::quiet_NaN());
    real.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store_->writes, 2) << "a NaN never equals the cached value";
    EXPECT_TRUE(std::isnan(real.Value()));
}

TEST_F(GameDataUtilityTest, AnotherKindUnderTheKeyReadsAsTheConstructionDefault) {
    store_->SetString("i", "12");
    store_->SetInt("s", 12);
    GameDataUtility::IntegerData integer("i", 5);
    GameDataUtility::StringData text("s");
    // The default 5 comes back, neither the 12 in the text nor zero. IsExist below is still true
    // because it asks whether the key is present, whatever its kind.
    EXPECT_EQ(integer.Value(), 5);
    EXPECT_EQ(text.Value(), "");
    EXPECT_TRUE(integer.IsExist());
}

}  // namespace
}  // namespace ardeno
