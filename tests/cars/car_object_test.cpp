// The car object on the committed templates: painting through own material instances, the roof
// variants, accessories and the first touch.
#include <gtest/gtest.h>

#include "cars/BodyPaint.h"
#include "cars/CarUniqueCase.h"
#include "cars/TheCar.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/ui_events.h"
#include "platform/world.h"

namespace ardeno {
namespace {

// Instantiates the shipped car templates in a bare World and checks the behaviours working
// together on them. Spawn loads a template and places a copy at the origin; colour and
// specification are ready right after that, while the roof and accessory tests run Frame before
// they look. TintOf reads back what BodyPaint wrote into a part's material. The touch test drives
// the input feed, camera and EventSystem by hand, so a press takes the same route as on screen.
class CarTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        Resources::SetContentRoot(std::string(ARDENO_SOURCE_DIR) + "/content");
        // Reloaded after the content root is set, so that the reload takes place with the shipped
        // content in view.
        Shader::ReloadCatalogue();
    }
    // The world is a fixture member and is destroyed after this runs, so spawned cars are still
    // alive while the resources are cleared.
    void TearDown() override { Resources::Clear(); }

    SceneObject* Spawn(const char* model) {
        SceneObject* prefab = Resources::LoadTemplate(std::string("Cars/") + model);
        // This function returns a value, so a fatal assertion is not allowed here. A missing
        // template is recorded as a failure and null is returned.
        EXPECT_NE(prefab, nullptr) << model;
        return prefab ? world.Instantiate(*prefab, Vector3::Zero(), Quaternion::Identity()) : nullptr;
    }
    // The part must exist under the car and carry a MeshRenderer, since nothing here checks for
    // null. It asks for the material in use because paint goes into the car's own instance, not
    // the shared one.
    static Color TintOf(SceneObject* car, const char* part) {
        auto* renderer = car->GetTransform().Find(part)->Object().GetBehaviour<MeshRenderer>();
        return renderer->MaterialFor(0)->GetColor("_TintColor");
    }
    void Frame() {
        world.RunFirstFrameStep();
        world.RunUpdateStep();
        world.EndFrame();
    }
    World world;
};

TEST_F(CarTemplates, EveryTemplateIsPaintedInItsFirstColourAndParsesItsSpecification) {
    for (const char* model : {"Tamo", "Lunet", "Vesko", "DorviPrestige", "Kesta", "RimbaPrestige", "Orla",
                              "OrlaHatchback", "Marlo", "MarloHatchback", "MarloR", "Pavena", "Galdra"}) {
        SCOPED_TRACE(model);
        SceneObject* car = Spawn(model);
        auto* theCar = car->GetBehaviour<TheCar>();
        ASSERT_NE(theCar, nullptr);
        // The reference must lead to the BodyPaint of this copy, not to the one on the template.
        EXPECT_EQ(theCar->bodyPaint.Get(), car->GetBehaviour<BodyPaint>());
        const auto& colours = theCar->bodyPaint->CarColorList;
        // front() is undefined on an empty list, so the lower bound is asserted first.
        ASSERT_GE(colours.size(), 3u);
        ASSERT_LE(colours.size(), 8u);
        EXPECT_EQ(theCar->bodyPaint->CurrentCarColor(), colours.front());
        EXPECT_EQ(TintOf(car, "Body"), CarColor::GetColorStyle(colours.front()).color.ToColor());
        EXPECT_GE(theCar->specification.MiniSpecForm.size(), 8u);
    }
}

TEST_F(CarTemplates, PaintChangesOnlyCarPaintMaterialsOfThisCar) {
    SceneObject* a = Spawn("Tamo");
    SceneObject* b = Spawn("Tamo");
    a->GetBehaviour<BodyPaint>()->Paint(ColorType::SignalRed);
    b->GetBehaviour<BodyPaint>()->Paint(ColorType::AbyssBlue);
    const Color red = CarColor::GetColorStyle(ColorType::SignalRed).color.ToColor();
    // Checked after the second car was painted: if both wrote to one material, this car would be
    // blue by now.
    EXPECT_EQ(TintOf(a, "Body"), red);
    EXPECT_EQ(TintOf(a, "RoofB"), red);  // the second car-paint shader takes the paint too
    EXPECT_EQ(TintOf(b, "Body"), CarColor::GetColorStyle(ColorType::AbyssBlue).color.ToColor());
    // Trim is not car paint: untouched, and the shared material is never written.
    auto* trim = a->GetTransform().Find("Trim")->Object().GetBehaviour<MeshRenderer>();
    EXPECT_FALSE(trim->HasOwnMaterials());
    auto* body = a->GetTransform().Find("Body")->Object().GetBehaviour<MeshRenderer>();
    EXPECT_NE(body->sharedMaterials[0]->GetColor("_TintColor"), red);
    // Disabling and enabling keeps the colour.
    a->SetActive(false);
    a->SetActive(true);
    EXPECT_EQ(a->GetBehaviour<BodyPaint>()->CurrentCarColor(), ColorType::SignalRed);
}

// A null name means there is no roof to check on that side. Which letter goes with two-tone paint
// depends on the car: RoofB on Tamo but RoofA on Kesta. Lunet's table rows name a single roof,
// shown for the two-tone paint and hidden for the plain one.
TEST_F(CarTemplates, RoofVariantsFollowThePaint) {
    struct Case {
        const char* model;
        ColorType colour;
        const char* shown;
        const char* hidden;
    } cases[] = {
        {"Tamo", ColorType::EmberOrangePearl, "RoofA", "RoofB"},
        {"Tamo", ColorType::EmberOrangePearlTwoTone, "RoofB", "RoofA"},
        {"Kesta", ColorType::IvoryPearlTwoTone, "RoofA", "RoofB"},
        {"Kesta", ColorType::SignalRed, "RoofB", "RoofA"},
        {"Lunet", ColorType::EmberOrangePearlTwoTone, "RoofA", nullptr},
        {"Lunet", ColorType::IvoryPearl, nullptr, "RoofA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::string(EnumName(c.colour)));
        SceneObject* car = Spawn(c.model);
        car->GetBehaviour<BodyPaint>()->Paint(c.colour);
        Frame();
        if (c.shown) {
            EXPECT_TRUE(car->GetTransform().Find(c.shown)->Object().ActiveSelf());
        }
        if (c.hidden) {
            EXPECT_FALSE(car->GetTransform().Find(c.hidden)->Object().ActiveSelf());
        }
        world.Destroy(car);
    }
}

TEST_F(CarTemplates, AccessoriesAreHeldHiddenAndEmptyEntriesSkipped) {
    SceneObject* car = Spawn("Orla");
    SceneObject* spoiler = world.CreateObject("Spoiler", &car->GetTransform());
    auto parts = std::make_unique<BodyParts>();
    // The list is filled before the behaviour is added, because the toggles are expected straight
    // after adding, before a frame has run.
    parts->CA_BodyMesh = {Ref<SceneObject>(), Ref<SceneObject>(spoiler)};
    auto* added = static_cast<BodyParts*>(car->AddBehaviour(std::move(parts)));
    // The empty entry gets a toggle as well, so indexes in both lists stay in step.
    EXPECT_EQ(added->CA_Toggle, (std::vector<bool>{false, false}));
    Frame();
    EXPECT_FALSE(spoiler->ActiveSelf());
}

TEST_F(CarTemplates, OnlyTheFirstTouchReachesTheListeners) {
    SceneObject* car = Spawn("Marlo");
    auto* theCar = car->GetBehaviour<TheCar>();
    int calls = 0;
    theCar->AddOnCarTouchDown([&](TheCar* touched) {
        EXPECT_EQ(touched, theCar);
        ++calls;
    });
    // Pressed through the engine: a camera looking at the car, a press at the screen centre.
    world.CreateObject("EventSystem")->AddBehaviour<EventSystem>();
    SceneObject* eye = world.CreateObject("Camera");
    // The car stands at the origin, so from eight units back the ray through the screen centre
    // passes 0.7 above its base.
    eye->GetTransform().localPosition = {0, 0.7f, -8};
    eye->AddBehaviour<Camera>();
    for (int press = 0; press < 2; ++press) {
        InputFeed::SetTouches(
            {Touch{0, {Screen::Width() / 2.0f, Screen::Height() / 2.0f}, {}, TouchPhase::Began}});
        InputFeed::BeginFrame();
        EventSystem::ProcessPointer();
        // Lifting the finger between rounds makes the second touch a new press and not a held one.
        InputFeed::SetTouches({});
        InputFeed::BeginFrame();
        EventSystem::ProcessPointer();
    }
    // One call proves both halves: zero would mean the ray missed the car, two that the second
    // press got through.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(theCar->IsActive);
}

}  // namespace
}  // namespace ardeno
