// The UI font's two faces, regular and bold, read from <content root>/fonts and checked at
// start-up like the rest of the content: a damaged file is a content error (`file: message`).
// The text layout and the renderer take the faces from here, so both see the same font.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/content_loader.h"
#include "platform/font_face.h"

namespace ardeno {

class Fonts {
public:
    // Reads and checks both faces of the content folder (kept for later calls with the same
    // folder); false with one error per bad file.
    static bool Load(const std::filesystem::path& contentRoot, std::vector<ContentError>* errors);
    // The face, or null before a successful Load. A holder keeps it past a later Load or Reset.
    static std::shared_ptr<const FontFace> Face(bool bold);
    static void Reset();
};

}  // namespace ardeno
