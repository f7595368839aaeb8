// UI rectangles and the canvas. A RectTransform places a UI element inside its parent's rectangle
// by anchors, pivot, anchored position and size delta; the Canvas at the root of a UI hierarchy
// scales a reference resolution (1920×1080 landscape by default, turned with the screen if asked)
// to the screen's safe area (all of it, but for a notch or home bar), never below a physical size.
// Rectangles are computed in canvas units, origin at the screen's bottom-left corner.
#pragma once

#include "platform/maths.h"
#include "platform/scene_object.h"

namespace ardeno {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 Size() const { return {width, height}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

class Canvas;

class RectTransform : public Behaviour {
    ARDENO_BEHAVIOUR(RectTransform, Behaviour)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};

    static void Describe(TypeBuilder<RectTransform>& t);

    // The anchored position with the transform's local z.
    Vector3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 p);
    // This element's rectangle in canvas units (parent rectangles resolved up to the canvas).
    Rect CanvasRect() const;
    // Width and height of the rectangle.
    Vector2 RectSize() const { return CanvasRect().Size(); }
    // The rectangle of the parent element (or of the canvas), in canvas units.
    Rect ParentRect() const;
    Canvas* RootCanvas() const;
};

class Canvas : public Behaviour {
    ARDENO_BEHAVIOUR(Canvas, Behaviour)
public:
    Vector2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
    int sortingOrder = 0;
    // Scale so that the whole reference fits on the screen (the smaller of the two ratios), so a
    // layout made for the reference holds at every aspect; matchWidthOrHeight is then unused.
    bool expand = false;
    // On a portrait screen the reference's width and height swap.
    bool followOrientation = false;
    // The least size of a canvas unit in points (0: no floor): on a small screen the canvas holds
    // fewer units rather than shrinking controls below a size a finger can hit.
    float minPointsPerUnit = 0.0f;

    static void Describe(TypeBuilder<Canvas>& t);

    // A canvas that is not inside another UI rectangle spans the screen.
    bool IsRoot() const;
    // The reference resolution in the screen's orientation.
    Vector2 Reference() const;
    // Canvas units per screen pixel inverse: pixels = units × ScaleFactor().
    float ScaleFactor() const;
    // The canvas's own rectangle in canvas units: the screen's safe area divided by the scale factor.
    Rect CanvasRectangle() const;
    // Conversions between screen pixels (origin bottom-left) and canvas units.
    Vector2 ScreenToCanvas(Vector2 pixels) const { return pixels / ScaleFactor(); }
    Vector2 CanvasToScreen(Vector2 units) const { return units * ScaleFactor(); }
};

}  // namespace ardeno
