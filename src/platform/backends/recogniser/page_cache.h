// The cache of trained pages: one file per page, named by a hash of the page file's bytes and of
// the training fingerprint (a hash of the training sources made by the build), so a changed page
// or a changed trainer is trained again. Used by the page database. A damaged or foreign cache file reads as
// absent; writes go through a temporary file and a rename, so a crash never leaves a half-written entry.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/recogniser/page_target.h"

namespace ardeno::recogniser {

// The fingerprint of the training this build does; written into every cache file too.
uint64_t TrainingFingerprint();

// 64-bit FNV-1a of the training fingerprint and the file layout's version, then of the bytes.
uint64_t PageHash(const std::vector<uint8_t>& bytes, uint64_t training = TrainingFingerprint());

std::filesystem::path DefaultCacheDir();
std::filesystem::path CacheFile(const std::filesystem::path& dir, uint64_t hash);

// One trained page as bytes (the cache file's content; also a record of the trained-pages file).
// Parsing gives nothing for damaged bytes or a page trained by another build (fingerprint).
std::string SerialisePage(const PageTarget& target);
std::optional<PageTarget> ParsePage(const std::string& data);

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);
// Through a temporary file and a rename; false (and nothing left behind) when it cannot be written.
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& bytes);

std::optional<PageTarget> ReadCachedPage(const std::filesystem::path& file);
// False (and nothing left behind) when the folder or file cannot be written.
bool WriteCachedPage(const std::filesystem::path& file, const PageTarget& target);

}  // namespace ardeno::recogniser
