// AssetRef<T>: a field that names a shared asset (clip, sprite, material, mesh, configuration
// record) by its resource path. Content writes the path; the resource store loads and caches the
// asset, and keeps it while any AssetRef holds it.
#pragma once

#include <memory>
#include <string>

namespace ardeno {

template <typename T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<T> asset, std::string path) : asset_(std::move(asset)), path_(std::move(path)) {}

    T* Get() const { return asset_.get(); }
    T* operator->() const { return asset_.get(); }
    T& operator*() const { return *asset_; }
    explicit operator bool() const { return asset_ != nullptr; }
    const std::string& Path() const { return path_; }
    const std::shared_ptr<T>& Shared() const { return asset_; }
    bool operator==(const AssetRef& other) const { return asset_ == other.asset_; }

private:
    std::shared_ptr<T> asset_;
    std::string path_;
};

}  // namespace ardeno
