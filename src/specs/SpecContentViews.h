// The views of specification entries, built from templates: a short-form entry (heading over its
// value lines) and its line, and their full-form twins (a category over heading–value lines).
// The specification panel and the comparison screen instantiate them; they only fill labels and
// instantiate their own line templates.
#pragma once

#include <string>

#include "cars/Specification.h"
#include "platform/scene_object.h"
#include "platform/ui_graphic.h"

namespace ardeno {

class MiniChildContent : public Behaviour {
    ARDENO_BEHAVIOUR(MiniChildContent, Behaviour)
public:
    Ref<Text> SubText;
    static void Describe(TypeBuilder<MiniChildContent>& t);
    void InitializeText(const std::string& content);
};

class MiniHeadContent : public Behaviour {
    ARDENO_BEHAVIOUR(MiniHeadContent, Behaviour)
public:
    Ref<Text> headText;
    Ref<SceneObject> SubContentContainer;
    Ref<MiniChildContent> childContent;
    static void Describe(TypeBuilder<MiniHeadContent>& t);
    void AddNewChildContent(const MiniContent& miniContent);
};

class ChildContent : public Behaviour {
    ARDENO_BEHAVIOUR(ChildContent, Behaviour)
public:
    Ref<Text> headText;
    Ref<Text> SubText;
    static void Describe(TypeBuilder<ChildContent>& t);
    void InitializeText(const SubContent& subContent);
};

class HeadContent : public Behaviour {
    ARDENO_BEHAVIOUR(HeadContent, Behaviour)
public:
    Ref<Text> headText;
    Ref<SceneObject> SubContentContainer;
    Ref<ChildContent> childContent;
    static void Describe(TypeBuilder<HeadContent>& t);
    void AddNewChildContent(const MainContent& mainContent);
};

// A copy of `original`'s object at `container`'s world position with the identity rotation, as
// a child of it; the copy's behaviour of the same type, or nullptr when either is missing.
template <typename T>
T* InstantiateUnder(const T* original, SceneObject* container);
SceneObject* InstantiateObjectUnder(const SceneObject* original, SceneObject* container);

template <typename T>
T* InstantiateUnder(const T* original, SceneObject* container) {
    SceneObject* copy = original ? InstantiateObjectUnder(&original->Object(), container) : nullptr;
    return copy ? copy->GetBehaviour<T>() : nullptr;
}

// Destroys every child of the object.
void DestroyChildren(SceneObject* parent);

}  // namespace ardeno
