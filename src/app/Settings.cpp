// The configuration asset's reader: a record read from content/<path>.json.
#include "app/Settings.h"

#include "platform/resources.h"

namespace ardeno {

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    Resources::RegisterRecordAsset(typeid(Settings), Settings::StaticType());
    return true;
}();
}  // namespace

}  // namespace ardeno
