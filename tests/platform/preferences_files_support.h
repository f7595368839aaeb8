// Small file helpers for the preferences store tests: a temporary directory that removes itself,
// whole-file reads and writes for building and comparing damaged store files, and a child process
// that file permissions bind. Test code only; never points outside the temporary directory it made.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace ardeno::testing {

class TempDirectory {
public:
    TempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ardeno-prefs-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Names of the entries of `directory` that start with `prefix`, sorted.
inline std::vector<std::string> EntriesStartingWith(const std::filesystem::path& directory,
                                                    const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `body` in a child process and returns its exit status: 0 when every check in it held (the
// child prints the failures). With `plainUser`, a child of root becomes the user "nobody" and is
// given `folder`, so that file permissions bind it as they bind any user.
inline int RunInChild(bool plainUser, const std::filesystem::path& folder,
                      const std::function<void()>& body) {
    constexpr uid_t kNobody = 65534;
    const pid_t child = fork();
    if (child == 0) {
        if (plainUser && geteuid() == 0) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
                if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) _exit(90);
            if (lchown(folder.c_str(), kNobody, kNobody) != 0 || setgroups(0, nullptr) != 0 ||
                setgid(kNobody) != 0 || setuid(kNobody) != 0)
                _exit(91);
        }
        body();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace ardeno::testing
