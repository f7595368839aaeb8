// Factory operations: packing of floats, 2-vectors, colours and quaternions, start values of the
// To forms, caller-owned and converted arrays, and what exhaustion leaves untouched.
#include "tween_support.h"

namespace ardeno {
namespace {

using I = KTweenInspector;

TEST_F(TweenTest, ColourFadesKeepTheOtherChannelsAsTheyWere) {
    SceneObject* object = world.CreateObject("ui");
    Graphic* graphic = object->AddBehaviour<Graphic>();
    graphic->color = {0.2f, 0.2f, 0.2f, 0.6f};
    // The alphas 1 and 0 passed here are not applied: the graphic ends with the target colour and
    // its own 0.6. The alpha fade below does the reverse and leaves red, green and blue alone.
    KTweenManager::UIColorCrossFade(graphic, {1, 0, 0, 1}, {0, 0, 1, 0}, 1);
    Frame(1);
    EXPECT_EQ(graphic->color, (Color{0, 0, 1, 0.6f}));
    KTweenManager::UIAlphaCrossFade(graphic, 1, 0.5f, 1);
    Frame(1);
    EXPECT_EQ(graphic->color, (Color{0, 0, 1, 0.5f}));

    SpriteRenderer* sprite = object->AddBehaviour<SpriteRenderer>();
    // Both colours passed below have alpha 1, so a tweened alpha would replace this 0.25. Red,
    // green and blue reach 0.25 as well, since the quad curve gives 0.5 * 0.5 at half time.
    sprite->color = {0, 0, 0, 0.25f};
    KTweenManager::SpriteRendererColorCrossFade(sprite, {0, 0, 0, 1}, {1, 1, 1, 1}, 1)
        ->SetEaseType(KTweenEaseType::EASE_IN_QUAD);
    Frame(0.5f);
    EXPECT_EQ(sprite->color, (Color{0.25f, 0.25f, 0.25f, 0.25f}));
}

TEST_F(TweenTest, ToFormsStartWhereTheTargetStands) {
    SceneObject* object = world.CreateObject("ui");
    RectTransform* rect = object->AddBehaviour<RectTransform>();
    // The start is read from the target during the factory call, so the position has to be set
    // before it.
    rect->anchoredPosition = {10, 20};
    KTween* t = KTweenManager::MoveAnchoredPositionTo(rect, {110, 20}, 1, false);
    ExpectNear(I::From(*t), {10, 20, 0}, 0);
    ExpectNear(I::To(*t), {110, 20, 0}, 0);
    EXPECT_TRUE(I::Paused(*t));  // isAutoPlay false waits for Play

    SceneObject* parent = world.CreateObject("parent");
    SceneObject* child = world.CreateObject("child", &parent->GetTransform());
    // The turned parent makes the child's local and world angles differ. A To form that read its
    // start in the wrong space would therefore fail one of the two checks below.
    parent->GetTransform().localRotation = Quaternion::Euler(0, 90, 0);
    child->GetTransform().localRotation = Quaternion::Euler(30, 10, 0);
    KTween* local = KTweenManager::RotateLocalEulerAnglesTo(&child->GetTransform(), {30, 10, 0}, 1);
    ExpectNear(I::From(*local), child->GetTransform().LocalEulerAngles(), 0);
    // The trailing underscore keeps this variable from hiding the fixture's world.
    KTween* world_ = KTweenManager::RotateQuaternionTo(&child->GetTransform(), Quaternion::Identity(), 1);
    ExpectNear(I::From(*world_), child->GetTransform().EulerAngles(), 0);
    EXPECT_FALSE(I::Paused(*world_));
}

TEST(KTweenFactoryEuler, QuaternionsConvertToTheEulerAnglesTransformsReport) {
    for (const Vector3 e : {Vector3{10, 20, 30}, Vector3{-40, 170, 5}, Vector3{80, -100, 200}}) {
        // The angles read back need not equal e, because several Euler triples describe one
        // rotation. The test therefore asks for the same numbers the quaternion itself reports,
        // then rebuilds a quaternion from them and compares the rotations.
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = I::EulerOf(q);
        ExpectNear(back, q.EulerAngles(), 0);
        const Quaternion again = Quaternion::Euler(back);
        // q and -q are the same rotation, so a dot product of 1 or -1 counts as equal.
        EXPECT_NEAR(std::fabs(Quaternion::Dot(q, again)), 1.0f, 1e-5f);
    }
}

TEST_F(TweenTest, ArrayFormsOwnOrConvertAsTheirElementKindSays) {
    SceneObject* target = world.CreateObject("target");
    // Vector3 angle lists are adjusted in place: 350 becomes -10 in this vector. A caller who
    // needs the original angles has to keep a copy.
    std::vector<Vector3> angles{{0, 0, 0}, {0, 350, 0}};
    KTweenManager::RotateEulerAnglesInValues(&target->GetTransform(), angles, 1);
    ExpectNear(angles[1], {0, -10, 0}, 0);  // adjusted in the caller's array

    // Quaternions are converted to Euler angles first, so the closest-turn change lands in the
    // converted values and the caller's list stays as it was.
    std::vector<Quaternion> quats{Quaternion::Euler(0, 0, 0), Quaternion::Euler(0, 350, 0)};
    const std::vector<Quaternion> before = quats;
    KTweenManager::RotateQuaternionInValues(&target->GetTransform(), quats, 1);
    EXPECT_EQ(quats, before);

    SceneObject* a = world.CreateObject("a");
    SceneObject* b = world.CreateObject("b");
    b->GetTransform().localPosition = {4, 0, 0};
    // The null entry in the middle must not break the path, which still ends at the position of b.
    std::vector<Transform*> points{&a->GetTransform(), nullptr, &b->GetTransform()};
    KTween* path = KTweenManager::MovePositionInPaths(&target->GetTransform(), points, 1);
    b->GetTransform().localPosition = {100, 0, 0};  // the path was read at the call
    ExpectNear(path->GetPoint(1), {4, 0, 0});

    // Each float becomes the x of a point, with y and z at 0.
    std::vector<float> floats{0, 1};
    KTween* plain = KTweenManager::ValuesFromTo(floats, 1);
    ExpectNear(plain->GetPoint(1), {1, 0, 0});
}

TEST_F(TweenTest, ExhaustionReturnsNoneAndChangesNoTarget) {
    // This has to come before the first request, because the size is fixed once the pool exists.
    // The five-second tween then holds the only slot for the rest of the test.
    KTweenManager::Initialize(1);
    SceneObject* object = world.CreateObject("ui");
    Graphic* graphic = object->AddBehaviour<Graphic>();
    KTweenManager::ValueFromTo(0.0f, 1.0f, 5);
    ScopedLogCapture log;
    // A request without a free slot returns null and logs one line, which makes two lines for the
    // two requests here. Code that chains setters onto the result would then call through a null
    // pointer.
    EXPECT_EQ(KTweenManager::UIColorCrossFadeTo(graphic, {0, 0, 0, 0}, 1), nullptr);
    std::vector<float> values{0.2f, 0.4f};
    EXPECT_EQ(KTweenManager::UIAlphaCrossFadeInValues(graphic, values, 1), nullptr);
    // Runs a frame so that a half-prepared tween would get its chance to write to the graphic.
    Frame(1);
    EXPECT_EQ(graphic->color, Color::White());
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(TweenTest, FactoryPacksEachKindWithItsFlags) {
    struct Case {
        const char* name;
        KTween* tween;
        Vector3 from, to;
    };
    SceneObject* object = world.CreateObject("o");
    AudioSource* audio = object->AddBehaviour<AudioSource>();
    // Building the table already calls the factory, so all these tweens are in the pool together.
    // Floats fill x, 2-vectors x and y, and a colour loses its alpha: 1, 2, 3, 4 is stored as 1,
    // 2, 3. The null graphic still yields a tween, and the volume form starts at 1, which the new
    // audio source has without being set.
    const Case cases[] = {
        {"float", KTweenManager::ValueFromTo(2.0f, 3.0f, 1), {2, 0, 0}, {3, 0, 0}},
        {"vector2", KTweenManager::ValueFromTo(Vector2{1, 2}, Vector2{3, 4}, 1), {1, 2, 0}, {3, 4, 0}},
        {"colour",
         KTweenManager::UIColorCrossFade(nullptr, {1, 2, 3, 4}, {5, 6, 7, 8}, 1),
         {1, 2, 3},
         {5, 6, 7}},
        {"volume to", KTweenManager::AudioVolumeTo(audio, 0.5f, 1), {1, 0, 0}, {0.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        // ASSERT, since the next checks dereference the tween.
        ASSERT_NE(c.tween, nullptr) << c.name;
        ExpectNear(I::From(*c.tween), c.from, 0);
        ExpectNear(I::To(*c.tween), c.to, 0);
    }
    Vector2 seen;
    KTweenManager::ValueFromTo(Vector2{0, 0}, Vector2{2, 4}, 1)
        ->SetEaseType(KTweenEaseType::EASE_IN_QUAD)
        ->SetOnUpdateVector2([&](Vector2 v) { seen = v; });
    // At half time the quad curve gives 0.25, so the components become 2 * 0.25 = 0.5 and 4 * 0.25
    // = 1.
    Frame(0.5f);
    EXPECT_EQ(seen, (Vector2{0.5f, 1.0f}));  // a 2-vector eases both of its components
}

}  // namespace
}  // namespace ardeno
