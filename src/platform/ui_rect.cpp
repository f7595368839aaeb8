// UI rectangles and the canvas scaler.
#include "platform/ui_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/screen.h"

namespace ardeno {

// Resolves UI rectangles by recursion up the transform tree: CanvasRect asks ParentRect, which
// asks the parent's CanvasRect, until a root canvas answers with the safe area divided by its
// scale. Nothing is cached, so a changed anchor or a turned screen shows in the next call, at the
// cost of a walk up the hierarchy. The scale comes from the reference resolution, blended or
// fitted, with a floor in points.
ARDENO_REGISTER_BEHAVIOUR(RectTransform);
ARDENO_REGISTER_BEHAVIOUR(Canvas);

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
}

Vector3 RectTransform::AnchoredPosition3D() const {
    return {anchoredPosition.x, anchoredPosition.y, GetTransform().localPosition.z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 p) {
    anchoredPosition = {p.x, p.y};
    GetTransform().localPosition.z = p.z;
}

// The walk starts at this object and passes over nested canvases; null when no root canvas is
// found.
Canvas* RectTransform::RootCanvas() const {
    for (Transform* t = &GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->Object().GetBehaviour<Canvas>(); c && c->IsRoot()) return c;
    return nullptr;
}

Rect RectTransform::ParentRect() const {
    if (Transform* parent = GetTransform().Parent()) {
        if (Canvas* c = parent->Object().GetBehaviour<Canvas>(); c && c->IsRoot())
            return c->CanvasRectangle();
        if (auto* rt = parent->Object().GetBehaviour<RectTransform>()) return rt->CanvasRect();
    }
    // No parent, or one that is neither a root canvas nor a rectangle: the full screen in pixels,
    // without scale or safe area.
    return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Rect RectTransform::CanvasRect() const {
    if (Canvas* c = Object().GetBehaviour<Canvas>(); c && c->IsRoot()) return c->CanvasRectangle();
    const Rect parent = ParentRect();
    const Vector2 anchorLo{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
    const Vector2 anchorHi{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
    // Stretched anchors add to the size: anchors 0 to 1 in a 1920 wide parent with a delta of -20
    // give 1900. Equal anchors leave the delta as the size.
    const Vector2 size = (anchorHi - anchorLo) + sizeDelta;
    // The anchored position is the pivot's offset from the anchor reference point.
    const Vector2 reference{anchorLo.x + (anchorHi.x - anchorLo.x) * pivot.x,
                            anchorLo.y + (anchorHi.y - anchorLo.y) * pivot.y};
    // With the default anchors and pivot in a 1920×1080 parent at the origin, position (10, 0)
    // puts the pivot at (970, 540), and a 100×100 element starts at (920, 490).
    const Vector2 pivotPoint = reference + anchoredPosition;
    return {pivotPoint.x - size.x * pivot.x, pivotPoint.y - size.y * pivot.y, size.x, size.y};
}

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.Field("sortingOrder", &Canvas::sortingOrder);
    t.Field("expand", &Canvas::expand);
    t.Field("followOrientation", &Canvas::followOrientation);
    t.Field("minPointsPerUnit", &Canvas::minPointsPerUnit);
}

bool Canvas::IsRoot() const {
    const Transform* parent = GetTransform().Parent();
    return !parent || !parent->Object().GetBehaviour<RectTransform>();
}

Vector2 Canvas::Reference() const {
    if (followOrientation && Screen::IsPortrait()) return {referenceResolution.y, referenceResolution.x};
    return referenceResolution;
}

namespace {

float ReferenceScale(Vector2 reference, float w, float h, bool expand, float match) {
    const float rw = w / reference.x, rh = h / reference.y;
    if (expand) return std::min(rw, rh);
    const float m = Clamp01(match);
    // Exact where the blend needs no logarithms (the same aspect as the reference, or one axis).
    if (rw == rh || m == 0.0f) return rw;
    if (m == 1.0f) return rh;
    // Blending logarithms weighs the ratios as factors: 0.5 and 2 at match 0.5 give 1, where a
    // plain average would give 1.25.
    return std::pow(2.0f, std::log2(rw) + (std::log2(rh) - std::log2(rw)) * m);
}

// The screen's safe area in pixels: a root canvas spans it, so no control sits under a notch.
Rect SafeArea() {
    const ScreenInsets i = Screen::SafeInsets();
    return {i.left, i.bottom, static_cast<float>(Screen::Width()) - i.left - i.right,
            static_cast<float>(Screen::Height()) - i.top - i.bottom};
}

}  // namespace

float Canvas::ScaleFactor() const {
    const Rect safe = SafeArea();
    const float w = safe.width, h = safe.height;
    const Vector2 reference = Reference();
    if (reference.x <= 0 || reference.y <= 0) return 1.0f;
    const float scale = ReferenceScale(reference, w, h, expand, matchWidthOrHeight);
    return std::max(scale, minPointsPerUnit * Screen::PixelsPerPoint());
}

// The float equality below holds because ReferenceScale makes the same division. When the floor
// raises the scale, neither axis is exact: a 1280×720 safe area at scale 1 spans 1280×720 units,
// not the 1920×1080 reference.
Rect Canvas::CanvasRectangle() const {
    const float s = ScaleFactor();
    const Rect safe = SafeArea();
    const float w = safe.width, h = safe.height;
    const Vector2 reference = Reference();
    // An axis that the scale follows exactly spans exactly the reference size.
    const bool exactW = reference.x > 0 && s == w / reference.x;
    const bool exactH = reference.y > 0 && s == h / reference.y;
    return {safe.x / s, safe.y / s, exactW ? reference.x : w / s, exactH ? reference.y : h / s};
}

}  // namespace ardeno
