// The rows of the comparison screen, built from a template: a heading over two columns of value
// lines, the first car's on the left and the second car's on the right, either column possibly
// empty; and the full-form twin. They only fill labels and instantiate their line templates.
#pragma once

#include "cars/Specification.h"
#include "platform/scene_object.h"
#include "platform/ui_graphic.h"
#include "specs/SpecContentViews.h"

namespace ardeno {

class CHeadMiniContent : public Behaviour {
    ARDENO_BEHAVIOUR(CHeadMiniContent, Behaviour)
public:
    Ref<Text> headText;
    Ref<SceneObject> LSubContentContainer;
    Ref<SceneObject> RSubContentContainer;
    Ref<MiniChildContent> LchildContent;
    Ref<MiniChildContent> RchildContent;
    static void Describe(TypeBuilder<CHeadMiniContent>& t);

    void AddNewChildContent(const MiniContent& LmainContent, const MiniContent& RmainContent);
    void AddFirstCarContent(const MiniContent& LmainContent);
    void AddSecondCarContent(const MiniContent& RmainContent);

private:
    void FillLeft(const MiniContent& content);
    void FillRight(const MiniContent& content);
};

class CHeadContent : public Behaviour {
    ARDENO_BEHAVIOUR(CHeadContent, Behaviour)
public:
    Ref<Text> headText;
    Ref<SceneObject> LSubContentContainer;
    Ref<SceneObject> RSubContentContainer;
    Ref<ChildContent> LchildContent;
    Ref<ChildContent> RchildContent;
    static void Describe(TypeBuilder<CHeadContent>& t);

    void AddNewChildContent(const MainContent& LmainContent, const MainContent& RmainContent);
    void AddFirstCarContent(const MainContent& LmainContent);
    void AddSecondCarContent(const MainContent& RmainContent);

private:
    void FillLeft(const MainContent& content);
    void FillRight(const MainContent& content);
};

}  // namespace ardeno
