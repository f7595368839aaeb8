// UI graphics: the coloured, drawable elements of a canvas. Graphic is the base (colour, whether
// it catches pointer presses); Image draws a sprite or a flat colour; Text draws a label in the
// UI font. The renderer draws them in hierarchy order; the event system hit-tests them.
#pragma once

#include <string>

#include "platform/asset_ref.h"
#include "platform/maths.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"

namespace ardeno {

class Graphic : public Behaviour {
    ARDENO_BEHAVIOUR(Graphic, Behaviour)
public:
    Color color = Color::White();
    bool raycastTarget = true;

    static void Describe(TypeBuilder<Graphic>& t);
};

enum class ImageFit { Stretch, PreserveAspect, Cover };

class Image : public Graphic {
    ARDENO_BEHAVIOUR(Image, Graphic)
public:
    AssetRef<Sprite> sprite;
    ImageFit fit = ImageFit::Stretch;
    float cornerRadius = 0.0f;  // rounded corners in canvas units (flat-colour panels and buttons)

    static void Describe(TypeBuilder<Image>& t);
};

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
    ARDENO_BEHAVIOUR(Text, Graphic)
public:
    std::string text;
    float fontSize = 32.0f;
    bool bold = false;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;

    static void Describe(TypeBuilder<Text>& t);
};

// A group that fades and locks a UI subtree: its alpha multiplies every graphic below it, and
// with interactable false no button below it answers.
class CanvasGroup : public Behaviour {
    ARDENO_BEHAVIOUR(CanvasGroup, Behaviour)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    static void Describe(TypeBuilder<CanvasGroup>& t);
};

// Effective alpha and interactability of an element: the product and conjunction of the canvas
// groups above it.
float GroupAlpha(const SceneObject& object);
bool GroupInteractable(const SceneObject& object);
bool GroupBlocksRaycasts(const SceneObject& object);

// A 2D sprite drawn in the 3D world (not on a canvas).
class SpriteRenderer : public Behaviour {
    ARDENO_BEHAVIOUR(SpriteRenderer, Behaviour)
public:
    AssetRef<Sprite> sprite;
    Color color = Color::White();
    float pixelsPerUnit = 100.0f;

    static void Describe(TypeBuilder<SpriteRenderer>& t);
};

}  // namespace ardeno

ARDENO_ENUM_NAMES(ardeno::ImageFit, {ardeno::ImageFit::Stretch, "Stretch"},
                  {ardeno::ImageFit::PreserveAspect, "PreserveAspect"}, {ardeno::ImageFit::Cover, "Cover"});
ARDENO_ENUM_NAMES(
    ardeno::TextAlignment, {ardeno::TextAlignment::UpperLeft, "UpperLeft"},
    {ardeno::TextAlignment::UpperCenter, "UpperCenter"}, {ardeno::TextAlignment::UpperRight, "UpperRight"},
    {ardeno::TextAlignment::MiddleLeft, "MiddleLeft"}, {ardeno::TextAlignment::MiddleCenter, "MiddleCenter"},
    {ardeno::TextAlignment::MiddleRight, "MiddleRight"}, {ardeno::TextAlignment::LowerLeft, "LowerLeft"},
    {ardeno::TextAlignment::LowerCenter, "LowerCenter"}, {ardeno::TextAlignment::LowerRight, "LowerRight"});
