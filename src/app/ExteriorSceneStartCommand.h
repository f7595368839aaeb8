// What the showroom scene opens with, handed from one scene to the next through the app object.
#pragma once

#include <cstdint>

#include "platform/enum_names.h"

namespace ardeno {

enum class ExteriorSceneStartCommand : int32_t {
    OpenCatalogue = 0,
    OpenCarExterior = 1,
    OpenCatalogueCompare = 2,
};

}  // namespace ardeno

ARDENO_ENUM_NAMES(ardeno::ExteriorSceneStartCommand,
                  {ardeno::ExteriorSceneStartCommand::OpenCatalogue, "OpenCatalogue"},
                  {ardeno::ExteriorSceneStartCommand::OpenCarExterior, "OpenCarExterior"},
                  {ardeno::ExteriorSceneStartCommand::OpenCatalogueCompare, "OpenCatalogueCompare"});
