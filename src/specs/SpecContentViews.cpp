// Filling the entry and line views, and the instantiation under a container that they share.
#include "specs/SpecContentViews.h"

#include <vector>

#include "platform/world.h"

namespace ardeno {

// Turns specification entries into label objects by copying templates under a container. A head
// view writes its heading, then makes one child view per line through InstantiateUnder and passes
// it the text. That helper relies on InstantiateObjectUnder for the copy and looks up the wanted
// behaviour on it. DestroyChildren is the counterpart that empties a container before it is filled
// again.
ARDENO_REGISTER_BEHAVIOUR(MiniChildContent);
ARDENO_REGISTER_BEHAVIOUR(MiniHeadContent);
ARDENO_REGISTER_BEHAVIOUR(ChildContent);
ARDENO_REGISTER_BEHAVIOUR(HeadContent);

SceneObject* InstantiateObjectUnder(const SceneObject* original, SceneObject* container) {
    // Callers may pass unset references straight in; they get nullptr and skip the line.
    if (!original || !container) return nullptr;
    Transform& parent = container->GetTransform();
    return World::Current().Instantiate(*original, parent.Position(), Quaternion::Identity(), &parent);
}

void DestroyChildren(SceneObject* parent) {
    if (!parent) return;
    // The child list is held in a local vector, so destroying objects does not disturb the loop.
    const std::vector<Transform*> children = parent->GetTransform().Children();
    for (Transform* child : children) World::Current().Destroy(&child->Object());
}

void MiniChildContent::Describe(TypeBuilder<MiniChildContent>& t) {
    t.Field("SubText", &MiniChildContent::SubText);
}

void MiniChildContent::InitializeText(const std::string& content) {
    if (Text* label = SubText.Get()) label->text = content;
    // The object is switched off and on only after the text is set, so anything that runs on
    // activation meets the new text.
    Object().SetActive(false);
    Object().SetActive(true);
}

void MiniHeadContent::Describe(TypeBuilder<MiniHeadContent>& t) {
    t.Field("headText", &MiniHeadContent::headText);
    t.Field("SubContentContainer", &MiniHeadContent::SubContentContainer);
    t.Field("childContent", &MiniHeadContent::childContent);
}

// Views are appended in the order of Value; an empty Value leaves just the heading. Existing
// children are kept.
void MiniHeadContent::AddNewChildContent(const MiniContent& miniContent) {
    if (Text* label = headText.Get()) label->text = miniContent.Head;
    for (const std::string& line : miniContent.Value)
        if (MiniChildContent* view = InstantiateUnder(childContent.Get(), SubContentContainer.Get()))
            view->InitializeText(line);
}

void ChildContent::Describe(TypeBuilder<ChildContent>& t) {
    t.Field("headText", &ChildContent::headText);
    t.Field("SubText", &ChildContent::SubText);
}

void ChildContent::InitializeText(const SubContent& subContent) {
    if (Text* label = headText.Get()) label->text = subContent.Head;
    if (Text* label = SubText.Get()) label->text = subContent.Value;
}

void HeadContent::Describe(TypeBuilder<HeadContent>& t) {
    t.Field("headText", &HeadContent::headText);
    t.Field("SubContentContainer", &HeadContent::SubContentContainer);
    t.Field("childContent", &HeadContent::childContent);
}

// Works like the short form, but each line gets a heading and a value instead of a single string.
void HeadContent::AddNewChildContent(const MainContent& mainContent) {
    if (Text* label = headText.Get()) label->text = mainContent.Category;
    for (const SubContent& pair : mainContent.subContentList)
        if (ChildContent* view = InstantiateUnder(childContent.Get(), SubContentContainer.Get()))
            view->InitializeText(pair);
}

}  // namespace ardeno
