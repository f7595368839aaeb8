// Every screen at every size, on the content as shipped: from a wide landscape window to a tall
// portrait phone, and after the window changes size, every control that shows lies on the screen,
// is big enough for a finger, overlaps no other and is the element on top under its centre; while
// two cars are compared the circling camera keeps both inside the part of the screen the panel
// leaves free, the compare-with picker and the specification frame the turntable car the same
// way, the showroom keeps it on the screen, and the tap effect lands under the finger after a
// resize; the same at a phone browser's pixel ratios.
#include <functional>

#include "app/MenuUiHandler.h"
#include "app/UIVFXTap.h"
#include "ar/UICarColorSelector.h"
#include "platform/camera.h"
#include "platform/camera_framing.h"
#include "platform/ui_events.h"
#include "platform/ui_graphic.h"
#include "platform/ui_mask.h"
#include "platform/ui_rect.h"
#include "platform/ui_scroll.h"
#include "showroom/FreeViewTouchArea.h"
#include "showroom_support.h"
#include "specs/UIButtonCompareWith.h"

namespace ardeno {
namespace {

struct Size {
    int width, height;
};
std::string Name(Size s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// 19.5:9 landscape to 9:20 portrait: desktop windows, phones, a tablet, a square window.
const Size kSizes[] = {{1280, 720}, {1560, 720}, {844, 390}, {1000, 1000}, {820, 1180},
                       {720, 1280}, {390, 844},  {360, 800}, {720, 1560}};

Rect ScreenRect(const RectTransform& rt) {
    const Canvas* canvas = rt.RootCanvas();
    const Rect units = rt.CanvasRect();
    const Vector2 lo = canvas->CanvasToScreen(units.Min()), hi = canvas->CanvasToScreen(units.Max());
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
Rect WholeScreen() {
    return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}
constexpr float kSlack = 0.5f;  // pixels, for rounding
bool Inside(const Rect& r, const Rect& in) {
    return r.x >= in.x - kSlack && r.y >= in.y - kSlack && r.x + r.width <= in.x + in.width + kSlack &&
           r.y + r.height <= in.y + in.height + kSlack;
}
bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) > kSlack &&
           std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) > kSlack;
}
bool Within(const SceneObject& object, const SceneObject& ancestor) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (&t->Object() == &ancestor) return true;
    return false;
}
// Whether the branch of `cover` that `button` is not in holds a graphic over the whole screen
// that takes presses: a modal layer (a dimmed panel) shown over the button.
bool HasScreenWideGraphic(const SceneObject& o) {
    const Graphic* g = o.GetBehaviour<Graphic>();
    const RectTransform* rt = o.GetBehaviour<RectTransform>();
    if (g && g->raycastTarget && rt && Inside(WholeScreen(), ScreenRect(*rt))) return true;
    for (const Transform* child : o.GetTransform().Children())
        if (child->Object().ActiveSelf() && HasScreenWideGraphic(child->Object())) return true;
    return false;
}
bool ModalOver(const SceneObject& cover, const SceneObject& button) {
    const SceneObject* branch = &cover;
    while (branch->GetTransform().Parent() && !Within(button, branch->GetTransform().Parent()->Object()))
        branch = &branch->GetTransform().Parent()->Object();
    return HasScreenWideGraphic(*branch);
}
const ScrollRect* ScrollingList(const SceneObject& object) {
    for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        if (const ScrollRect* s = t->Object().GetBehaviour<ScrollRect>()) return s;
    return nullptr;
}

// The screen-space bounds of the colliders below an object (a car), as the main camera sees them.
Rect CarOnScreen(const SceneObject& car) {
    const Camera* camera = Camera::Main();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    std::function<void(const SceneObject&)> add = [&](const SceneObject& o) {
        if (const BoxCollider* box = o.GetBehaviour<BoxCollider>())
            for (const Vector3& corner : box->WorldCorners()) {
                const Vector3 p = camera->WorldToScreenPoint(corner);
                EXPECT_GT(p.z, 0.0f);
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
                y1 = std::max(y1, p.y);
            }
        for (const Transform* child : o.GetTransform().Children()) add(child->Object());
    };
    add(car);
    return {x0, y0, x1 - x0, y1 - y0};
}

class ScreenSizes : public ShowroomSuite {
protected:
    static void TearDownTestSuite() {
        Screen::SetSize(1280, 720);
        ShowroomSuite::TearDownTestSuite();
    }
    static void Resize(Size s) {
        Screen::SetSize(s.width, s.height);
        Frames(2);
    }

    // Every button that shows: big enough, on the screen (or, in a scrolling list, never cut across
    // the list), and, where nothing modal covers it, on top under its centre and clear of the others.
    static void CheckControls(const std::string& where) {
        SCOPED_TRACE(where);
        std::vector<std::pair<const Button*, Rect>> open;
        int shown = 0;
        for (const Button* b : World::Current().FindAll<Button>()) {
            const RectTransform* rt = b->GetBehaviour<RectTransform>();
            if (!rt || !rt->RootCanvas() || GroupAlpha(b->Object()) <= 0.0f) continue;
            ++shown;
            const std::string name = b->Object().Path();
            const Rect r = ScreenRect(*rt);
            EXPECT_GE(r.width / Screen::PixelsPerPoint(), 44.0f) << name;
            EXPECT_GE(r.height / Screen::PixelsPerPoint(), 44.0f) << name;
            if (const ScrollRect* list = ScrollingList(b->Object())) {
                const Rect view = ScreenRect(*list->viewport);
                EXPECT_TRUE(Inside(view, WholeScreen())) << name << " (its list)";
                // Never cut across the list: inside it on the axis that does not scroll.
                const bool across =
                    list->horizontal
                        ? r.y >= view.y - kSlack && r.y + r.height <= view.y + view.height + kSlack
                        : r.x >= view.x - kSlack && r.x + r.width <= view.x + view.width + kSlack;
                EXPECT_TRUE(across) << name;
                continue;
            }
            EXPECT_TRUE(Inside(r, WholeScreen())) << name;
            const Graphic* top = RaycastUI(r.Center());
            if (top && !Within(top->Object(), b->Object())) {
                // Only a modal layer shown over it may cover a control.
                EXPECT_TRUE(ModalOver(top->Object(), b->Object()))
                    << name << " is covered by " << top->Object().Path();
                continue;
            }
            open.push_back({b, r});
        }
        EXPECT_GT(shown, 0);
        for (size_t i = 0; i < open.size(); ++i)
            for (size_t j = i + 1; j < open.size(); ++j)
                EXPECT_FALSE(Overlap(open[i].second, open[j].second))
                    << open[i].first->Object().Path() << " and " << open[j].first->Object().Path();
    }

    // The screens and their states, each checked at the current size.
    static void CheckEveryScreen(const std::string& size) {
        SceneLoader::Load("UI_MainMenu");
        Frames(30);
        MenuUiHandler& menu = Find<MenuUiHandler>();
        menu._btnInfo->Click();
        Seconds(0.5f);
        CheckControls(size + " menu, information");
        menu._btnCloseInfo->Click();
        Seconds(0.5f);
        CheckControls(size + " menu");
        menu._btnExit->Click();
        Seconds(0.3f);
        CheckControls(size + " menu, exit confirmation");

        OpenShowroom(ExteriorSceneStartCommand::OpenCatalogue);
        Seconds(0.5f);
        CheckControls(size + " catalogue");
        OpenOnCar(ArdenoCarModel::Galdra);
        Seconds(0.5f);
        CheckControls(size + " showroom");
        Overlay().btnPickColor->Click();
        Seconds(1.0f);
        CheckControls(size + " colour picker");
        Escape();
        Seconds(1.0f);
        Overlay().btnSpecification->Click();
        Seconds(0.5f);
        CheckControls(size + " specification");
        Escape();
        Seconds(0.5f);
        Overlay().btnCompare->Click();
        Seconds(0.5f);
        CheckControls(size + " compare-with picker");
        Manager().InitializeSecondCar(ArdenoCarModel::Lunet);
        Overlay().OpenPanel(false);
        Seconds(0.5f);
        CheckControls(size + " comparison");
        Escape();
        Seconds(0.5f);
        Find<FreeViewTouchArea>().OnPointerDown({1, 1});
        Frames(2);
        CheckControls(size + " free view");

        SceneLoader::Load("AR");
        Frames(3);
        CheckControls(size + " AR, searching");
        // The colour row of the car with the most colours.
        TheCar* most = nullptr;
        for (TheCar* car : World::Current().FindAll<TheCar>(true))
            if (car->bodyPaint &&
                (!most || car->bodyPaint->CarColorList.size() > most->bodyPaint->CarColorList.size()))
                most = car;
        ASSERT_NE(most, nullptr);
        Find<UICarColorSelector>().Initilize(most);
        Frames(2);
        CheckControls(size + " AR, " + most->CarName + " found");

        SceneLoader::Load("InteriorScene");
        Frames(3);
        CheckControls(size + " interior");
    }

    // Samples a circle of the camera (or a turn of the turntable); every sample must keep the cars
    // in the area and, where the camera frames them into it, fill at least a third of it across
    // one of its sides.
    static void CheckCircle(const std::string& where, const RectTransform& area,
                            const std::vector<const SceneObject*>& cars, int frames, bool framed = true) {
        SCOPED_TRACE(where);
        const Rect free = ScreenRect(area);
        EXPECT_TRUE(Inside(free, WholeScreen()));
        float least = 1.0f;
        for (int f = 0; f < frames; f += 4) {
            Frames(4);
            Rect all{1e9f, 1e9f, 0, 0};
            float x1 = -1e9f, y1 = -1e9f;
            for (const SceneObject* car : cars) {
                const Rect r = CarOnScreen(*car);
                EXPECT_TRUE(Inside(r, free))
                    << car->Path() << " at frame " << f << ": x " << r.x << ".." << r.x + r.width << " y "
                    << r.y << ".." << r.y + r.height << " in x " << free.x << ".." << free.x + free.width
                    << " y " << free.y << ".." << free.y + free.height;
                all.x = std::min(all.x, r.x), all.y = std::min(all.y, r.y);
                x1 = std::max(x1, r.x + r.width), y1 = std::max(y1, r.y + r.height);
            }
            least = std::min(least, std::max((x1 - all.x) / free.width, (y1 - all.y) / free.height));
        }
        if (framed) {
            EXPECT_GT(least, 1.0f / 3.0f) << "the cars shrink to a corner of the free area";
        }
    }
};

TEST_F(ScreenSizes, EveryControlFitsEverySizeAndFollowsAResize) {
    SetFullUnlock(true);
    // One run through the sizes in turn: each size after the window changed from the one before.
    for (const Size s : kSizes) {
        Resize(s);
        CheckEveryScreen(Name(s));
    }
    // A resize in the middle of a screen moves its controls at once.
    Resize({1280, 720});
    OpenOnCar();
    Resize({390, 844});
    CheckControls("showroom turned to 390x844");
    Resize({844, 390});
    CheckControls("showroom turned to 844x390");
    SetFullUnlock(false);
}

TEST_F(ScreenSizes, EveryControlFitsThePhonesDrawingBuffersAtTheirPixelRatios) {
    // A browser draws at its pixel ratio: the phones' and the tablet's CSS sizes in buffer pixels,
    // with as many pixels per point, at the device's ratio and as the web page caps it (at most 2,
    // within two million pixels: the tablet's 820x1180 at 1.4377).
    struct Dense {
        Size buffer;
        float pixelsPerPoint;
    };
    SetFullUnlock(true);
    for (const Dense d : {Dense{{1170, 2532}, 3}, Dense{{1080, 2400}, 3}, Dense{{2532, 1170}, 3},
                          Dense{{1640, 2360}, 2}, Dense{{720, 1600}, 2}, Dense{{780, 1688}, 2},
                          Dense{{1688, 780}, 2}, Dense{{1179, 1696}, 1.4377f}}) {
        Screen::SetPixelsPerPoint(d.pixelsPerPoint);
        Resize(d.buffer);
        CheckEveryScreen(Name(d.buffer) + " at " + std::to_string(d.pixelsPerPoint) + "x");
    }
    Screen::SetPixelsPerPoint(1);
    SetFullUnlock(false);
}

TEST_F(ScreenSizes, ComparedCarsStayInTheFreeAreaAllRoundTheCircle) {
    for (const Size s : {Size{1280, 720}, Size{844, 390}, Size{720, 1280}, Size{390, 844}}) {
        Resize(s);
        OpenOnCar(ArdenoCarModel::Galdra);
        Manager().InitializeSecondCar(ArdenoCarModel::DorviPrestige);
        Overlay().OpenPanel(false);
        Seconds(0.5f);  // the framing glides in
        const CameraFraming* framing = Comparison().GetBehaviour<CameraFraming>();
        ASSERT_NE(framing, nullptr);
        ASSERT_TRUE(framing->freeArea);
        // The free area is what the comparison's panel and top bar leave.
        for (Transform* child : Comparison().GetTransform().Children()) {
            if (&child->Object() == &framing->freeArea->Object()) continue;
            EXPECT_FALSE(Overlap(ScreenRect(*framing->freeArea),
                                 ScreenRect(*child->Object().GetBehaviour<RectTransform>())))
                << child->Object().Path();
        }
        // 360 degrees at CameraMoveSpeed / 2 degrees per second.
        const int frames = static_cast<int>(360.0f / (Rig().CameraMoveSpeed * 0.5f) * 60.0f);
        CheckCircle(Name(s) + " comparison", *framing->freeArea,
                    {&Manager().ChoosenCar->Object(), &Manager().SecondCar->Object()}, frames);
        Escape();
        Seconds(0.5f);
    }
}

TEST_F(ScreenSizes, ShowroomPickerAndSpecificationFrameTheTurningCar) {
    for (const Size s : {Size{1280, 720}, Size{844, 390}, Size{720, 1280}, Size{390, 844}}) {
        Resize(s);
        OpenOnCar(ArdenoCarModel::Galdra);
        // The main view: the turning car stays on the screen, however narrow.
        CheckCircle(Name(s) + " showroom", *Overlay().HeadTransform->GetBehaviour<RectTransform>(),
                    {&Manager().ChoosenCar->Object()},
                    static_cast<int>(180.0f / Manager().RotationSpeed * 60.0f), false);
        for (const bool picker : {true, false}) {
            (picker ? Overlay().btnCompare : Overlay().btnSpecification)->Click();
            Seconds(0.5f);
            const SceneObject& panel = picker ? CompareWith().Object() : Specification().Object();
            const CameraFraming* framing = panel.GetBehaviour<CameraFraming>();
            ASSERT_NE(framing, nullptr) << panel.Path();
            ASSERT_TRUE(framing->freeArea);
            EXPECT_FALSE(
                Overlap(ScreenRect(*framing->freeArea), ScreenRect(*panel.GetBehaviour<RectTransform>())));
            // Half a turn of the turntable shows the car from every side.
            CheckCircle(Name(s) + " " + panel.Name(), *framing->freeArea, {&Manager().ChoosenCar->Object()},
                        static_cast<int>(180.0f / Manager().RotationSpeed * 60.0f));
            Escape();
            Seconds(0.5f);
        }
    }
}

TEST_F(ScreenSizes, TapEffectLandsUnderTheFingerAfterAResize) {
    Resize({1280, 720});
    SceneLoader::Load("UI_MainMenu");
    Frames(2);
    UIVFXTap* tap = Game().UIVFXTap.Get();
    ASSERT_NE(tap, nullptr);
    for (const Size s : {Size{390, 844}, Size{844, 390}, Size{1560, 720}}) {
        Resize(s);
        const Vector2 finger{s.width * 0.25f, s.height * 0.75f};
        InputFeed::SetTouches({Touch{0, finger, {}, TouchPhase::Began}});
        Frames(1);
        InputFeed::SetTouches({});
        Frames(1);
        const Rect burst = ScreenRect(*tap->_rtVFXTap);
        EXPECT_NEAR(burst.Center().x, finger.x, 1.0f) << Name(s);
        EXPECT_NEAR(burst.Center().y, finger.y, 1.0f) << Name(s);
    }
}

}  // namespace
}  // namespace ardeno
