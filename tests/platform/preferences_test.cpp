// The typed store contract, run against both backends: kinds, defaults, another kind reading as
// absent, key listing and deletion, and the change texts that the automation trace relies on.
#include "platform/preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/preferences_files_support.h"

namespace ardeno {
namespace {

// Every contract test gets its store from the factory held here, opened on a fresh temporary
// directory, and then works only through the PreferencesStore interface, so each backend must give
// the same answers. Change texts are gathered in a local vector by an observer and compared as one
// ordered list. The facade tests at the end use the process-wide Preferences instead of a fixture.
// They finish by installing null, so that no store of theirs stays current for a later test.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<PreferencesStore>(const std::filesystem::path& directory)> open;
};

// Failure messages name the backend, not its bytes.
void PrintTo(const Backend& backend, std::ostream* out) {
    *out << backend.name;
}

class PreferencesContract : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        store_ = GetParam().open(directory_.path());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use
        // store_ without a null check.
        ASSERT_NE(store_, nullptr);
    }
    // Declared before store_ because members are destroyed in reverse order: the store is gone
    // before its directory is removed.
    testing::TempDirectory directory_;
    std::unique_ptr<PreferencesStore> store_;
};

TEST_P(PreferencesContract, EachKindReadsBackWhatWasWritten) {
    store_->SetInt("min", std::numeric_limits<int32_t>::min());
    store_->SetInt("max", std::numeric_limits<int32_t>::max());
    store_->SetFloat("tenth", 0.1f);
    // The smallest positive float turns into zero if a backend rounds or flushes it on the way.
    store_->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store_->SetFloat("infinite", -std::numeric_limits<float>::infinity());
    store_->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store_->SetString("empty", "");
    // The length is explicit because the text holds a NUL: three letters, two bytes for the
    // accented one, space, NUL, space and "end" make 11. Without it the string would stop after 6
    // bytes.
    store_->SetString("text", std::string("caf\xc3\xa9 \0 end", 11));
    // The quotes and the semicolon would break an SQL statement built by pasting in the key or the
    // value.
    store_->SetString("'; DROP TABLE preferences; --", "x' OR '1'='1");

    EXPECT_EQ(store_->GetInt("min", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store_->GetInt("max", 0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store_->GetFloat("tenth", 0), 0.1f);
    EXPECT_EQ(store_->GetFloat("tiny", 0), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store_->GetFloat("infinite", 0), -std::numeric_limits<float>::infinity());
    // NaN is unequal even to itself, so EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(store_->GetFloat("nan", 0)));
    EXPECT_EQ(store_->GetString("empty", "default"), "");
    EXPECT_EQ(store_->GetString("text", ""), std::string("caf\xc3\xa9 \0 end", 11));
    EXPECT_EQ(store_->GetString("'; DROP TABLE preferences; --", ""), "x' OR '1'='1");
    EXPECT_EQ(store_->Keys().size(), 9u);
}

TEST_P(PreferencesContract, AbsentKeyAndAnotherKindReadAsTheDefault) {
    store_->SetInt("int", 7);
    store_->SetFloat("float", 2.5f);
    // Text that looks like a number must still not be read as one: GetInt below expects -1, not 7.
    store_->SetString("string", "7");

    EXPECT_EQ(store_->GetInt("absent", -1), -1);
    EXPECT_EQ(store_->GetFloat("absent", -1.5f), -1.5f);
    EXPECT_EQ(store_->GetString("absent", "none"), "none");
    EXPECT_FALSE(store_->HasKey("absent"));

    EXPECT_EQ(store_->GetFloat("int", -1.5f), -1.5f);
    EXPECT_EQ(store_->GetString("int", "none"), "none");
    EXPECT_EQ(store_->GetInt("float", -1), -1);
    EXPECT_EQ(store_->GetString("float", "none"), "none");
    EXPECT_EQ(store_->GetInt("string", -1), -1);
    EXPECT_EQ(store_->GetFloat("string", -1.5f), -1.5f);
    // HasKey asks about the key whatever its kind, unlike the typed getters.
    for (const char* key : {"int", "float", "string"}) EXPECT_TRUE(store_->HasKey(key)) << key;

    // A write of another kind replaces the old value. If the two were kept side by side, GetInt
    // would still find 7.
    store_->SetString("int", "now a string");
    EXPECT_EQ(store_->GetInt("int", -1), -1);
    EXPECT_EQ(store_->GetString("int", ""), "now a string");
}

TEST_P(PreferencesContract, KeysAreSortedAndDeletionsRemoveThem) {
    // Keys sort as text, so "10" falls between "1" and "2", and digits come before letters.
    for (const char* key : {"b", "10", "a", "1", "2"}) store_->SetInt(key, 1);
    EXPECT_EQ(store_->Keys(), (std::vector<std::string>{"1", "10", "2", "a", "b"}));

    store_->DeleteKey("10");
    store_->DeleteKey("never there");
    EXPECT_FALSE(store_->HasKey("10"));
    EXPECT_EQ(store_->Keys(), (std::vector<std::string>{"1", "2", "a", "b"}));

    store_->DeleteAll();
    EXPECT_TRUE(store_->Keys().empty());
    EXPECT_EQ(store_->GetInt("a", 5), 5);
}

TEST_P(PreferencesContract, ObserverAndValueTextUseDocumentedForms) {
    std::vector<std::string> changes;
    // The view is copied into a string, so the list does not depend on how long the store keeps
    // the text alive.
    store_->SetChangeObserver([&](std::string_view change) { changes.emplace_back(change); });

    store_->SetInt("13", 0);
    store_->SetInt("neg", -42);
    store_->SetFloat("tenth", 0.1f);
    store_->SetFloat("whole", 3.0f);
    store_->SetFloat("huge", 1e20f);
    store_->SetString("name", "Jet Black Pearl");
    store_->DeleteKey("neg");
    // Clearing the store is reported as one "delete-all", not as one deletion per remaining key.
    store_->DeleteAll();

    EXPECT_EQ(changes,
              (std::vector<std::string>{"13 = 0", "neg = -42", "tenth = 0.1", "whole = 3", "huge = 1e+20",
                                        "name = Jet Black Pearl", "delete neg", "delete-all"}));

    store_->SetFloat("third", 1.0f / 3.0f);
    store_->SetString("name", "a b");
    // Eight digits are what it takes for the text to read back as the same float; 0.3333333 would
    // give a neighbouring one.
    EXPECT_EQ(store_->ValueAsText("third"), "0.33333334");
    EXPECT_EQ(store_->ValueAsText("name"), "a b");
    EXPECT_EQ(store_->ValueAsText("13"), std::nullopt);
}

// A store whose storage refused it (a browser's private mode) is unwritable from then on, for the
// notice, and still serves this run's values and reports its changes.
TEST_P(PreferencesContract, AnUnkeptStoreKeepsWritesInMemoryOnly) {
    std::vector<std::string> changes;
    store_->SetChangeObserver([&](std::string_view change) { changes.emplace_back(change); });
    store_->SetInt("13", 0);
    EXPECT_FALSE(store_->Unwritable());

    // One key is written before the mark and one after it, and both must stay readable. The retry
    // that follows must not make the store count as writable again.
    store_->MarkUnkept();
    store_->SetInt("4", 1);
    store_->RetryPendingWrites();

    EXPECT_TRUE(store_->Unwritable());
    EXPECT_EQ(store_->GetInt("13", -1), 0);
    EXPECT_EQ(store_->GetInt("4", -1), 1);
    EXPECT_EQ(changes, (std::vector<std::string>{"13 = 0", "4 = 1"}));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PreferencesContract,
    ::testing::Values(Backend{"Memory", [](const auto&) { return CreateMemoryPreferences(); }},
                      Backend{"File",
                              [](const std::filesystem::path& directory) {
                                  return OpenFilePreferences((directory / "prefs.sqlite3").string());
                              }}),
    [](const ::testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

TEST(PreferencesFacadeTest, ServesAMemoryStoreUntilOneIsInstalled) {
    Preferences::Install(nullptr);
    Preferences::Current().SetInt("k", 1);
    EXPECT_EQ(Preferences::Current().GetInt("k", 0), 1);

    auto installed = CreateMemoryPreferences();
    // Taken before the move, which leaves `installed` null, so that the identity of the current
    // store can be checked.
    PreferencesStore* raw = installed.get();
    Preferences::Install(std::move(installed));
    EXPECT_EQ(&Preferences::Current(), raw);
    // Installing a store does not carry over values from the one it replaces.
    EXPECT_FALSE(Preferences::Current().HasKey("k"));
    Preferences::Current().SetInt("installed", 1);

    Preferences::Install(nullptr);
    EXPECT_FALSE(Preferences::Current().HasKey("installed"));
}

// A store that counts the retries the app's clock asks of it.
class RetryCountingPreferences final : public PreferencesStore {
public:
    // The counter lives in the test because ownership of the store passes to Preferences; it must
    // outlive the installed store.
    explicit RetryCountingPreferences(int& retries) : retries_(retries) {}
    void RetryPendingWrites() override { ++retries_; }

protected:
    std::optional<Value> Read(std::string_view) const override { return std::nullopt; }
    // Reports success though nothing is kept, and the change is still expected to reach the
    // observer.
    bool Write(std::string_view, const Value&) override { return true; }
    bool Erase(std::string_view) override { return true; }
    bool EraseAll() override { return true; }
    std::vector<std::string> AllKeys() const override { return {}; }

private:
    int& retries_;
};

TEST(PreferencesFacadeTest, TheAppObserverAndRetryClockFollowTheInstalledStore) {
    std::vector<std::string> changes;
    // Set before the second store is installed, so "after = 2" arrives only if the observer is
    // passed on to it.
    Preferences::SetChangeObserver([&](std::string_view change) { changes.emplace_back(change); });
    Preferences::Current().SetInt("before", 1);
    int retries = 0;
    Preferences::Install(std::make_unique<RetryCountingPreferences>(retries));
    Preferences::Current().SetInt("after", 2);
    EXPECT_EQ(changes, (std::vector<std::string>{"before = 1", "after = 2"}));

    // Steps of 0.6 of the interval add up to 0.6, 1.2 and 1.8: only the second crosses it. A clock
    // that did not start over after a retry would count another at the third.
    Preferences::AdvanceTime(Preferences::kRetrySeconds * 0.6f);
    EXPECT_EQ(retries, 0);
    Preferences::AdvanceTime(Preferences::kRetrySeconds * 0.6f);
    EXPECT_EQ(retries, 1);
    Preferences::AdvanceTime(Preferences::kRetrySeconds * 0.6f);
    EXPECT_EQ(retries, 1);

    // The observer refers to the local `changes` and the store to `retries`, so both are dropped
    // before those go out of scope.
    Preferences::SetChangeObserver(nullptr);
    Preferences::Install(nullptr);
}

}  // namespace
}  // namespace ardeno
