// Tests of resource path resolution: the lexical table of accepted and refused paths, and
// resolution against a temporary content root holding a file, a folder and symbolic links.
#include "platform/content_path.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace ardeno {
namespace {

namespace fs = std::filesystem;

TEST(ContentPathTest, LexicalCheck) {
    struct Case {
        // A std::string, not a C string, so that the case with an embedded NUL keeps all nine
        // characters; a plain literal would end at "Cars".
        std::string path;
        bool safe;
    };
    // A ".." segment is refused wherever it stands, even in "Cars/..", which would lead only back
    // to the root. The check looks at the text and does not simplify the path first.
    const Case cases[] = {
        {"Cars/Tamo", true},
        {"Managers/GameInstance", true},
        {"a", true},
        {"..hidden/x.y", true},  // dots inside a name are just characters
        {"", false},
        {"/etc/passwd", false},
        {"Cars\\Tamo", false},
        {"..", false},
        {"../x", false},
        {"Cars/../../x", false},
        {"Cars/..", false},
        {".", false},
        {"./Cars", false},
        {"Cars/./Tamo", false},
        {"Cars//Tamo", false},
        {"Cars/", false},
        {std::string("Cars\0Tamo", 9), false},
        {"Cars\nTamo", false},
        {"Cars\x7FTamo", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSafeResourcePath(c.path), c.safe) << c.path;
}

class ContentRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps test runs that overlap from sharing a folder.
        base_ = fs::temp_directory_path() / ("ardeno_content_path_" + std::to_string(std::random_device{}()));
        root_ = base_ / "content";
        fs::create_directories(root_ / "Cars");
        fs::create_directories(base_ / "outside");
        Write(root_ / "Cars" / "Tamo.json");
        Write(base_ / "outside" / "secret.json");
        Write(base_ / "content-other.json");
        // Paths through these links look ordinary as text, so only following the links reveals
        // that they lead out of the root.
        fs::create_directory_symlink(base_ / "outside", root_ / "Escape");
        fs::create_symlink(base_ / "outside" / "secret.json", root_ / "Leak.json");
        fs::create_symlink(root_ / "Cars" / "Tamo.json", root_ / "Alias.json");
        // Its target's path starts with the root's path as a string, but is not inside it.
        fs::create_symlink(base_ / "content-other.json", root_ / "Sibling.json");
    }
    // remove_all deletes the links themselves and does not follow them.
    void TearDown() override { fs::remove_all(base_); }

    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything resolves it.
    static void Write(const fs::path& file) { std::ofstream(file) << "{}"; }

    fs::path base_;
    fs::path root_;
};

TEST_F(ContentRootTest, ResolvesFilesInsideTheRoot) {
    std::string error;
    const auto tamo = ResolveContentPath(root_, "Cars/Tamo", ".json", &error);
    ASSERT_TRUE(tamo) << error;
    // Compared in canonical form because the temporary folder may itself be reached through a
    // link.
    EXPECT_EQ(*tamo, fs::canonical(root_ / "Cars" / "Tamo.json"));

    // A link that stays inside the root is fine.
    const auto alias = ResolveContentPath(root_, "Alias", ".json", &error);
    ASSERT_TRUE(alias) << error;
    // The result is the link's target, not the path of the link.
    EXPECT_EQ(*alias, *tamo);
}

TEST_F(ContentRootTest, RefusesWithReason) {
    struct Case {
        std::string path;
        std::string extension;
        // A fragment of the expected error, which shows which check refused the path.
        // "../content-other" names a file that exists, yet it must fail for its '..' and not for
        // where it leads.
        std::string reason;
    };
    const Case cases[] = {
        {"Cars/Missing", ".json", "no such resource"},
        {"Cars", "", "no such resource"},  // a folder is not a resource
        {"Leak", ".json", "outside the content root"},
        {"Escape/secret", ".json", "outside the content root"},
        {"Sibling", ".json", "outside the content root"},
        {"../content-other", ".json", "'..'"},
        {"../outside/secret", ".json", "'..'"},
        {"", ".json", "empty"},
        {"/etc/passwd", "", "absolute"},
        {"Cars\\Tamo", ".json", "backslash"},
        {"Cars/Tamo", "/../../x", "extension"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a reason left by one case cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(ResolveContentPath(root_, c.path, c.extension, &error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << " -> " << error;
    }
}

// The root has to be resolved as well as the file. If only the file were, its real path would not
// appear to lie under "linked-root" and every resource would be refused.
TEST_F(ContentRootTest, RootReachedThroughALinkStillWorks) {
    fs::create_directory_symlink(root_, base_ / "linked-root");
    std::string error;
    EXPECT_TRUE(ResolveContentPath(base_ / "linked-root", "Cars/Tamo", ".json", &error)) << error;
    EXPECT_FALSE(ResolveContentPath(base_ / "linked-root", "Leak", ".json", &error));
    EXPECT_FALSE(ResolveContentPath(base_ / "no-such-root", "Cars/Tamo", ".json", &error));
    // The error pointer is optional: a failure with nullptr still just returns an empty result.
    EXPECT_FALSE(ResolveContentPath(base_ / "no-such-root", "Cars/Tamo", ".json", nullptr));
}

}  // namespace
}  // namespace ardeno
