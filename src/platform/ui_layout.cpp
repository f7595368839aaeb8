// Layout groups, the content size fitter, layout elements and the rebuild that applies them:
// widths flow down from the root, preferred sizes flow back up, children are placed on the way.
#include "platform/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/fonts.h"
#include "platform/text_layout.h"
#include "platform/ui_graphic.h"
#include "platform/ui_scroll.h"

namespace ardeno {

// Sizes and places UI elements by a recursive walk. Rebuild starts Arrange with the root's current
// width; Arrange hands groups to ArrangeGroup, which calls Arrange for each child before placing
// it, and each call returns a preferred size to its parent. Results are written straight into the
// RectTransforms, so a child must be finished before its height is read. Overrides from a
// LayoutElement come before the ContentSizeFitter, which applies the final preferred size.
ARDENO_REGISTER_BEHAVIOUR(LayoutGroup);
ARDENO_REGISTER_BEHAVIOUR(VerticalLayoutGroup);
ARDENO_REGISTER_BEHAVIOUR(HorizontalLayoutGroup);
ARDENO_REGISTER_BEHAVIOUR(ContentSizeFitter);
ARDENO_REGISTER_BEHAVIOUR(LayoutElement);

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& t) {
    t.Field("padding", &LayoutGroup::padding);
    t.Field("spacing", &LayoutGroup::spacing);
    t.Field("controlChildWidth", &LayoutGroup::controlChildWidth);
    t.Field("controlChildHeight", &LayoutGroup::controlChildHeight);
    t.Field("wrap", &LayoutGroup::wrap);
}

void ContentSizeFitter::Describe(TypeBuilder<ContentSizeFitter>& t) {
    t.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
    t.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void LayoutElement::Describe(TypeBuilder<LayoutElement>& t) {
    t.Field("preferredWidth", &LayoutElement::preferredWidth);
    t.Field("preferredHeight", &LayoutElement::preferredHeight);
    t.Field("ignoreLayout", &LayoutElement::ignoreLayout);
}

namespace {

// Gives nullptr for a missing or disabled behaviour alike. It does not look at whether the object
// is active; callers test that separately.
template <typename T>
T* EnabledOn(const SceneObject& object) {
    T* b = object.GetBehaviour<T>();
    return b && b->Enabled() ? b : nullptr;
}

// A child that is left out is neither arranged nor moved by the group, and takes no spacing.
bool TakesPart(const SceneObject& child) {
    if (!child.ActiveSelf() || !child.GetBehaviour<RectTransform>()) return false;
    const LayoutElement* element = EnabledOn<LayoutElement>(child);
    return !(element && element->ignoreLayout);
}

// The height of the text's lines as the renderer draws them at this width.
float TextHeight(const Text& text, float width) {
    const std::shared_ptr<const FontFace> face = Fonts::Face(text.bold);
    return face ? LayOutText(*face, text.text, text.fontSize, text.wrap, width).Height() : 0.0f;
}

// With both vertical anchors together sizeDelta is the height itself; when they are apart it is
// only an offset, so the resolved rectangle is used.
float OwnHeight(const RectTransform& rt) {
    return rt.anchorMin.y == rt.anchorMax.y ? rt.sizeDelta.y : rt.RectSize().y;
}

// The width an element spans inside a parent of the given width.
float SpanWidth(const RectTransform& rt, float parentWidth) {
    // A child anchored from 0 to 1 with a sizeDelta of -20 spans 380 in a parent 400 wide.
    return parentWidth * (rt.anchorMax.x - rt.anchorMin.x) + rt.sizeDelta.x;
}

// Takes x and y from the parent's top left corner with y downwards, and negates y because anchored
// positions grow upwards. A 100 by 40 element with a centred pivot at x 10, y 20 gets the position
// (60, -40). Sizes are not written here, and the anchors end up together, so sizeDelta then counts
// as the full size.
void PlaceTopLeft(RectTransform& rt, float x, float y, float w, float h) {
    rt.anchorMin = rt.anchorMax = {0.0f, 1.0f};
    rt.anchoredPosition = {x + rt.pivot.x * w, -(y + (1.0f - rt.pivot.y) * h)};
}

// Declared ahead because ArrangeGroup and Arrange call each other.
Vector2 Arrange(SceneObject& object, float width);

// Lines of children left to right, each line centred in the inner width; the group's preferred size.
Vector2 ArrangeLines(const std::vector<SceneObject*>& children, const std::vector<Vector2>& sizes,
                     const LayoutGroup& group, float innerWidth) {
    const RectOffset& pad = group.padding;
    float top = static_cast<float>(pad.top), widest = 0.0f;
    for (size_t first = 0; first < children.size();) {
        size_t end = first;
        float lineWidth = 0.0f, lineHeight = 0.0f;
        for (; end < children.size(); ++end) {
            const float added = sizes[end].x + (end > first ? group.spacing : 0.0f);
            // The first child of a line is accepted whatever its width, so each pass moves on.
            // With an inner width of 100, spacing 10 and three children 40 wide, the first line
            // holds two (90) and the third would make 140, so it starts a new line.
            if (end > first && lineWidth + added > innerWidth) break;
            lineWidth += added;
            lineHeight = std::max(lineHeight, sizes[end].y);
        }
        float left = static_cast<float>(pad.left) + std::max(0.0f, (innerWidth - lineWidth) * 0.5f);
        for (size_t i = first; i < end; ++i) {
            RectTransform& rt = *children[i]->GetBehaviour<RectTransform>();
            if (group.controlChildHeight) rt.sizeDelta.y = sizes[i].y;
            PlaceTopLeft(rt, left, top, sizes[i].x, sizes[i].y);
            left += sizes[i].x + group.spacing;
        }
        widest = std::max(widest, lineWidth);
        top += lineHeight + group.spacing;
        first = end;
    }
    // The loop adds spacing after each line, so the last one is taken back before the bottom
    // padding.
    if (!children.empty()) top -= group.spacing;
    return {static_cast<float>(pad.left + pad.right) + widest, top + static_cast<float>(pad.bottom)};
}

Vector2 ArrangeGroup(SceneObject& object, const LayoutGroup& group, float width) {
    std::vector<SceneObject*> children;
    for (Transform* t : object.GetTransform().Children())
        if (TakesPart(t->Object())) children.push_back(&t->Object());
    const RectOffset& pad = group.padding;
    // The empty case is separate because size() is unsigned, and 0 - 1 would wrap to a huge count.
    const float gaps = children.empty() ? 0.0f : group.spacing * static_cast<float>(children.size() - 1);
    const float innerWidth = width - static_cast<float>(pad.left + pad.right);
    std::vector<Vector2> sizes;
    for (SceneObject* child : children) {
        RectTransform& rt = *child->GetBehaviour<RectTransform>();
        float w = rt.sizeDelta.x;
        // A vertical group gives each child the full inner width; a horizontal one shares out what
        // the gaps leave. With an inner width of 300, spacing 20 and four children, each gets (300
        // - 60) / 4 = 60. Otherwise a stretched child resolves its anchors against the inner
        // width, and the rest keep their own.
        if (group.controlChildWidth)
            w = group.Axis() == LayoutAxis::Vertical
                    ? innerWidth
                    : (innerWidth - gaps) / static_cast<float>(children.size());
        else if (rt.anchorMin.x != rt.anchorMax.x)
            w = SpanWidth(rt, innerWidth);
        // Must come before OwnHeight: a fitter on the child may change its height during this
        // call.
        const Vector2 preferred = Arrange(*child, w);
        sizes.push_back({w, group.controlChildHeight ? preferred.y : OwnHeight(rt)});
    }
    // Wrapping is left out when the group controls widths, because equal shares already fill a
    // single row.
    if (group.wrap && group.Axis() == LayoutAxis::Horizontal && !group.controlChildWidth)
        return ArrangeLines(children, sizes, group, innerWidth);
    float rowHeight = 0.0f;
    for (const Vector2& s : sizes) rowHeight = std::max(rowHeight, s.y);
    float along =
        group.Axis() == LayoutAxis::Vertical ? static_cast<float>(pad.top) : static_cast<float>(pad.left);
    float widest = 0.0f;
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& rt = *children[i]->GetBehaviour<RectTransform>();
        Vector2 size = sizes[i];
        // In a row with controlled heights each child is made as tall as the tallest, not just as
        // tall as it prefers.
        if (group.Axis() == LayoutAxis::Horizontal && group.controlChildHeight) size.y = rowHeight;
        if (group.controlChildWidth) rt.sizeDelta.x = size.x;
        if (group.controlChildHeight) rt.sizeDelta.y = size.y;
        // Has to be done before PlaceTopLeft, which brings the anchors together; after that the
        // test could no longer tell that the child was stretched.
        if (!group.controlChildWidth && rt.anchorMin.x != rt.anchorMax.x) rt.sizeDelta.x = size.x;
        if (group.Axis() == LayoutAxis::Vertical) {
            PlaceTopLeft(rt, static_cast<float>(pad.left), along, size.x, size.y);
            along += size.y + group.spacing;
        } else {
            PlaceTopLeft(rt, along, static_cast<float>(pad.top), size.x, size.y);
            along += size.x + group.spacing;
        }
        widest = std::max(widest, size.x);
    }
    // Takes back the spacing added after the last child, so only gaps between children count.
    if (!children.empty()) along -= group.spacing;
    if (group.Axis() == LayoutAxis::Vertical)
        return {static_cast<float>(pad.left + pad.right) + widest, along + static_cast<float>(pad.bottom)};
    return {along + static_cast<float>(pad.right), static_cast<float>(pad.top + pad.bottom) + rowHeight};
}

// The anchors' share of the parent is subtracted so that the resolved size equals the preferred
// one: across a full parent 400 wide, a preferred width of 300 gives a sizeDelta of -100.
void Fit(RectTransform& rt, const ContentSizeFitter& fitter, Vector2 preferred) {
    const Rect parent = rt.ParentRect();
    if (fitter.horizontalFit == FitMode::PreferredSize)
        rt.sizeDelta.x = preferred.x - parent.width * (rt.anchorMax.x - rt.anchorMin.x);
    if (fitter.verticalFit == FitMode::PreferredSize)
        rt.sizeDelta.y = preferred.y - parent.height * (rt.anchorMax.y - rt.anchorMin.y);
}

// The width comes from the caller instead of the rectangle, since a parent group may not have
// written it yet.
Vector2 Arrange(SceneObject& object, float width) {
    RectTransform* rt = object.GetBehaviour<RectTransform>();
    if (!rt) return {};
    Vector2 preferred;
    if (const LayoutGroup* group = EnabledOn<LayoutGroup>(object)) {
        preferred = ArrangeGroup(object, *group, width);
    } else {
        // Without a group the children keep their own anchors and positions; the walk goes on only
        // to reach groups and fitters deeper down.
        for (Transform* t : object.GetTransform().Children())
            if (t->Object().ActiveSelf())
                if (RectTransform* child = t->Object().GetBehaviour<RectTransform>())
                    Arrange(t->Object(), SpanWidth(*child, width));
        // This cannot recurse endlessly: PreferredSize calls Arrange only for an element with an
        // enabled group, and this branch has none.
        preferred = LayoutRebuilder::PreferredSize(object, width);
    }
    // A group's result gets its overrides here; on the other branch PreferredSize has already
    // applied the same values. A negative preference leaves the computed size alone, while 0
    // counts as a real size.
    if (const LayoutElement* element = EnabledOn<LayoutElement>(object)) {
        if (element->preferredWidth >= 0.0f) preferred.x = element->preferredWidth;
        if (element->preferredHeight >= 0.0f) preferred.y = element->preferredHeight;
    }
    if (const ContentSizeFitter* fitter = EnabledOn<ContentSizeFitter>(object)) Fit(*rt, *fitter, preferred);
    return preferred;
}

}  // namespace

Vector2 LayoutRebuilder::PreferredSize(SceneObject& element, float width) {
    const RectTransform* rt = element.GetBehaviour<RectTransform>();
    if (!rt) return {};
    // For a group, asking for the size also arranges it: children are placed and fitters applied,
    // not merely measured.
    if (EnabledOn<LayoutGroup>(element)) return Arrange(element, width);
    Vector2 preferred{width, OwnHeight(*rt)};
    if (const Text* text = EnabledOn<Text>(element)) preferred.y = TextHeight(*text, width);
    if (const LayoutElement* e = EnabledOn<LayoutElement>(element)) {
        if (e->preferredWidth >= 0.0f) preferred.x = e->preferredWidth;
        if (e->preferredHeight >= 0.0f) preferred.y = e->preferredHeight;
    }
    return preferred;
}

// Gives a zero size and changes nothing when the root has no RectTransform or is inactive in the
// hierarchy.
Vector2 LayoutRebuilder::Rebuild(SceneObject& root) {
    RectTransform* rt = root.GetBehaviour<RectTransform>();
    if (!rt || !root.ActiveInHierarchy()) return {};
    return Arrange(root, rt->RectSize().x);
}

// Only the outermost enabled group starts a rebuild, so nested ones are not laid out again for
// each level. The whole chain of ancestors is searched, as plain elements may lie between two
// groups. A group below an enabled ScrollRect is not rebuilt from here either.
void LayoutGroup::OnAfterUpdate() {
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        if (EnabledOn<LayoutGroup>(t->Object())) return;
        if (EnabledOn<ScrollRect>(t->Object())) return;
    }
    LayoutRebuilder::Rebuild(Object());
}

}  // namespace ardeno
