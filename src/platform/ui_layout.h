// Automatic layout of UI rectangles: vertical and horizontal layout groups (padding, spacing,
// optional control of the children's width or height), a content size fitter that sizes an
// element to what its children need, and a layout element that states a preferred size. The
// layout runs when asked (LayoutRebuilder::Rebuild) — scroll views rebuild their content every
// frame after the behaviours' steps. Pure geometry on RectTransforms: it never draws.
#pragma once

#include "platform/maths.h"
#include "platform/scene_object.h"
#include "platform/ui_rect.h"

namespace ardeno {

struct RectOffset {
    ARDENO_RECORD(RectOffset)
public:
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    static void Describe(TypeBuilder<RectOffset>& t) {
        t.Field("left", &RectOffset::left);
        t.Field("right", &RectOffset::right);
        t.Field("top", &RectOffset::top);
        t.Field("bottom", &RectOffset::bottom);
    }
};

enum class LayoutAxis { Vertical, Horizontal };

// Places the active children of its object one after the other along its axis, from the top
// (vertical) or the left (horizontal), each child anchored to the top-left corner. With
// controlChildWidth / controlChildHeight a child's size across the axis fills the group (minus
// padding) and its size along the axis becomes its preferred size. A horizontal group with wrap
// starts a new line below where the next child would pass its width, and centres each line.
class LayoutGroup : public Behaviour {
    ARDENO_BEHAVIOUR(LayoutGroup, Behaviour)
public:
    RectOffset padding;
    float spacing = 0.0f;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool wrap = false;  // horizontal groups only

    static void Describe(TypeBuilder<LayoutGroup>& t);
    virtual LayoutAxis Axis() const = 0;

protected:
    // A group that no scroll view or outer group lays out arranges itself every frame.
    void OnAfterUpdate() override;
};

class VerticalLayoutGroup : public LayoutGroup {
    ARDENO_BEHAVIOUR(VerticalLayoutGroup, LayoutGroup)
public:
    LayoutAxis Axis() const override { return LayoutAxis::Vertical; }
};

class HorizontalLayoutGroup : public LayoutGroup {
    ARDENO_BEHAVIOUR(HorizontalLayoutGroup, LayoutGroup)
public:
    LayoutAxis Axis() const override { return LayoutAxis::Horizontal; }
};

enum class FitMode { Unconstrained, PreferredSize };

// Sets its rectangle's size delta to the preferred size of its content on the chosen axes.
class ContentSizeFitter : public Behaviour {
    ARDENO_BEHAVIOUR(ContentSizeFitter, Behaviour)
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    static void Describe(TypeBuilder<ContentSizeFitter>& t);
};

// A preferred size for an element without a group of its own (negative: not stated), or
// ignoreLayout to keep the element out of its parent's group.
class LayoutElement : public Behaviour {
    ARDENO_BEHAVIOUR(LayoutElement, Behaviour)
public:
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    bool ignoreLayout = false;
    static void Describe(TypeBuilder<LayoutElement>& t);
};

class LayoutRebuilder {
public:
    // Lays out the subtree below `root` (active objects only) and returns the root's preferred size.
    static Vector2 Rebuild(SceneObject& root);
    // The size an element asks for at the given width: a group's from its children, a stated
    // preferred size, a text's wrapped line count, otherwise its current size.
    static Vector2 PreferredSize(SceneObject& element, float width);
};

}  // namespace ardeno

ARDENO_ENUM_NAMES(ardeno::FitMode, {ardeno::FitMode::Unconstrained, "Unconstrained"},
                  {ardeno::FitMode::PreferredSize, "PreferredSize"});
