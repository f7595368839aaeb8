// Materials and shaders. A shader is a named look the renderer knows ("Ardeno/CarBodyPaint");
// the catalogue of names is content (content/shaders/Shaders.json). A material names its shader
// and holds named colour and number properties; it is a shared asset (content/<path>.json), and
// each mesh renderer makes its own instances when asked, so that painting one car does not
// change another car that shares the source material.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/maths.h"

namespace ardeno {

class Shader {
public:
    Shader(std::string name, std::string program) : name_(std::move(name)), program_(std::move(program)) {}
    const std::string& Name() const { return name_; }
    // Which of the renderer's programs draws it ("carpaint", "lit", "glass", "unlit", ...).
    const std::string& Program() const { return program_; }

    // The shader of that name in the catalogue, or nullptr.
    static const Shader* Find(std::string_view name);
    static void ReloadCatalogue();

private:
    std::string name_;
    std::string program_;
};

class Material {
public:
    Material() = default;
    Material(std::string name, const Shader* shader) : name_(std::move(name)), shader_(shader) {}

    const std::string& Name() const { return name_; }
    const Shader* GetShader() const { return shader_; }
    void SetShader(const Shader* shader) { shader_ = shader; }

    bool HasColor(std::string_view property) const { return colors_.count(std::string(property)) != 0; }
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color value) { colors_[std::string(property)] = value; }
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    void SetFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
    const std::map<std::string, Color>& Colors() const { return colors_; }

private:
    std::string name_;
    const Shader* shader_ = nullptr;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
};

}  // namespace ardeno
