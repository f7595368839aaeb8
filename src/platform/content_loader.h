// The content loader: builds scene objects from scene and template files (JSON with comments).
// A file holds {"objects": [OBJECT...]} (scenes) or one OBJECT (templates), where
//   OBJECT = {"name": "...", "active": true, "position": [x,y,z], "rotation": [x,y,z] (Euler
//             degrees), "scale": [x,y,z], "template": "Cars/Tamo" (a copy of that template),
//             "behaviours": [{"type": "Button", "field": value, ...}], "children": [OBJECT...]}
// References are object paths: "/Root/Child" within the same file, "@Cars/Tamo" for a template's
// root, null for none. Every fault is reported as `file:line: message`; nothing is half-built.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ardeno {

class SceneObject;

struct ContentError {
    std::string file;  // as shown: the path relative to the content root's parent
    int line = 0;      // 0 for a fault of the whole file (a binary file has no lines)
    std::string message;
    std::string Text() const {
        return file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message;
    }
};

class ContentLoader {
public:
    enum class FileKind { Scene, Template };

    // Builds the objects of a file into the template space (no step runs). On failure nothing
    // remains built and *errors holds every fault found (at least one).
    static std::optional<std::vector<SceneObject*>> BuildFile(const std::filesystem::path& file,
                                                              FileKind kind,
                                                              std::vector<ContentError>* errors);
    static std::optional<std::vector<SceneObject*>> BuildText(std::string_view text,
                                                              const std::string& shownName, FileKind kind,
                                                              std::vector<ContentError>* errors);
    // The name under which a file is shown in messages ("content/scenes/AR.json").
    static std::string ShownName(const std::filesystem::path& file);
};

}  // namespace ardeno
