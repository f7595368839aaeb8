// UI graphics, canvas groups and sprite renderers: their fields and the group rules.
#include "platform/ui_graphic.h"

namespace ardeno {

// Registers the drawable types and the canvas group, and works out what groups do to an element.
// Each Describe lists only the class's own fields, as registration puts the base's first. The
// three Group functions share one walk from the object itself to its root, taking the first live
// CanvasGroup on each object and skipping disabled ones.
ARDENO_REGISTER_BEHAVIOUR(Graphic);
ARDENO_REGISTER_BEHAVIOUR(Image);
ARDENO_REGISTER_BEHAVIOUR(Text);
ARDENO_REGISTER_BEHAVIOUR(CanvasGroup);
ARDENO_REGISTER_BEHAVIOUR(SpriteRenderer);

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite);
    t.Field("fit", &Image::fit);
    t.Field("cornerRadius", &Image::cornerRadius);
}

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("bold", &Text::bold);
    t.Field("alignment", &Text::alignment);
    t.Field("wrap", &Text::wrap);
}

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite);
    t.Field("color", &SpriteRenderer::color);
    t.Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
}

// An alpha of 0.5 inside a group of 0.8 gives 0.4; without groups the result is 1.
float GroupAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (auto* g = t->Object().GetBehaviour<CanvasGroup>(); g && g->Enabled()) alpha *= g->alpha;
    return alpha;
}

// One locked group on the way up decides; an inner group cannot unlock what an outer one locks.
bool GroupInteractable(const SceneObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (auto* g = t->Object().GetBehaviour<CanvasGroup>(); g && g->Enabled() && !g->interactable)
            return false;
    return true;
}

// HitTest skips graphics for which this is false, so a press can reach what lies beneath them.
bool GroupBlocksRaycasts(const SceneObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (auto* g = t->Object().GetBehaviour<CanvasGroup>(); g && g->Enabled() && !g->blocksRaycasts)
            return false;
    return true;
}

}  // namespace ardeno
