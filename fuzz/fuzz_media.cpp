// Fuzzes the readers of binary content files: the input is checked and read as a PNG sprite (and
// the picture as an environment map), a WAV clip and a glTF binary model, as the resource store
// reads them at start-up; a model that passes the check at start is then converted and measured,
// as its first draw does.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/audio_data.h"
#include "platform/environment_map.h"
#include "platform/image_data.h"
#include "platform/model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    std::string error;
    // A file that passes the check is decoded too, when small enough to keep the run fast.
    if (auto png = ardeno::CheckPng(bytes, &error); png && int64_t{png->first} * png->second <= 1 << 20)
        if (auto image = ardeno::DecodePng(bytes, &error)) (void)ardeno::EnvironmentFromImage(*image, &error);
    (void)ardeno::DecodeWav(bytes, &error);
    if (auto model =
            ardeno::ReadGlbOnDemand(std::vector<uint8_t>(bytes.begin(), bytes.end()), "fuzz", &error)) {
        for (size_t i = 0; i < model->Nodes().size(); ++i) (void)model->NodeBounds(i);
        (void)model->TriangleCount();
    }
    return 0;
}
