// Filling a comparison row's heading and columns.
#include "specs/CompareRowViews.h"

namespace ardeno {

// Fills one comparison row: a heading, then a line view per value in the left and right
// containers. The caller picks the entry point by which cars have the entry: both, the first only
// or the second only. Each of them sets the heading and then runs FillLeft, FillRight or both. The
// two classes work alike, one on plain value lines and the other on heading and value pairs.
ARDENO_REGISTER_BEHAVIOUR(CHeadMiniContent);
ARDENO_REGISTER_BEHAVIOUR(CHeadContent);

namespace {
void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->text = text;
}
}  // namespace

void CHeadMiniContent::Describe(TypeBuilder<CHeadMiniContent>& t) {
    t.Field("headText", &CHeadMiniContent::headText);
    t.Field("LSubContentContainer", &CHeadMiniContent::LSubContentContainer);
    t.Field("RSubContentContainer", &CHeadMiniContent::RSubContentContainer);
    t.Field("LchildContent", &CHeadMiniContent::LchildContent);
    t.Field("RchildContent", &CHeadMiniContent::RchildContent);
}

// Lines are added to what the container already holds, so filling the same row twice would repeat
// them. With the template or container missing, no line is made and the heading stands alone.
void CHeadMiniContent::FillLeft(const MiniContent& content) {
    for (const std::string& line : content.Value)
        if (MiniChildContent* view = InstantiateUnder(LchildContent.Get(), LSubContentContainer.Get()))
            view->InitializeText(line);
}

void CHeadMiniContent::FillRight(const MiniContent& content) {
    for (const std::string& line : content.Value)
        if (MiniChildContent* view = InstantiateUnder(RchildContent.Get(), RSubContentContainer.Get()))
            view->InitializeText(line);
}

// The heading comes from the left entry alone. Callers pair entries regardless of ASCII case, so
// "Power" matched with "POWER" shows as "Power".
void CHeadMiniContent::AddNewChildContent(const MiniContent& LmainContent, const MiniContent& RmainContent) {
    SetText(headText, LmainContent.Head);
    FillLeft(LmainContent);
    FillRight(RmainContent);
}

void CHeadMiniContent::AddFirstCarContent(const MiniContent& LmainContent) {
    SetText(headText, LmainContent.Head);
    FillLeft(LmainContent);
}

// Here the right entry is the only source of a heading, and the left column stays empty.
void CHeadMiniContent::AddSecondCarContent(const MiniContent& RmainContent) {
    SetText(headText, RmainContent.Head);
    FillRight(RmainContent);
}

void CHeadContent::Describe(TypeBuilder<CHeadContent>& t) {
    t.Field("headText", &CHeadContent::headText);
    t.Field("LSubContentContainer", &CHeadContent::LSubContentContainer);
    t.Field("RSubContentContainer", &CHeadContent::RSubContentContainer);
    t.Field("LchildContent", &CHeadContent::LchildContent);
    t.Field("RchildContent", &CHeadContent::RchildContent);
}

// Each pair becomes one line view carrying its own heading and value, in list order.
void CHeadContent::FillLeft(const MainContent& content) {
    for (const SubContent& pair : content.subContentList)
        if (ChildContent* view = InstantiateUnder(LchildContent.Get(), LSubContentContainer.Get()))
            view->InitializeText(pair);
}

void CHeadContent::FillRight(const MainContent& content) {
    for (const SubContent& pair : content.subContentList)
        if (ChildContent* view = InstantiateUnder(RchildContent.Get(), RSubContentContainer.Get()))
            view->InitializeText(pair);
}

// The right entry's Category is not shown, so both arguments should describe the same category.
void CHeadContent::AddNewChildContent(const MainContent& LmainContent, const MainContent& RmainContent) {
    SetText(headText, LmainContent.Category);
    FillLeft(LmainContent);
    FillRight(RmainContent);
}

void CHeadContent::AddFirstCarContent(const MainContent& LmainContent) {
    SetText(headText, LmainContent.Category);
    FillLeft(LmainContent);
}

void CHeadContent::AddSecondCarContent(const MainContent& RmainContent) {
    SetText(headText, RmainContent.Category);
    FillRight(RmainContent);
}

}  // namespace ardeno
