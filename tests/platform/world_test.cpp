// The engine's lifecycle contract: order of steps, activation, destroy, instantiation.
#include "platform/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ardeno {
namespace {

// Records lifecycle steps as text and compares their order with an expected line. Recorder and the
// two single-step behaviours append to this shared list, Frame drives a world through one frame,
// and Joined turns the list into one string and empties it. Because the list is global and
// outlives each world, tests clear it after their set-up or at their end, so that events of one do
// not show up in another. The later tests cover handles, instantiation and parenting, where the
// events matter less or not at all.
std::vector<std::string> gEvents;

// A behaviour that reports each lifecycle step under its tag and can run a hook inside that step.
// Its described fields cover a plain value, a list, and references to an object and to another
// behaviour, which the instantiation test compares between template and copy.
class Recorder : public Behaviour {
    ARDENO_BEHAVIOUR(Recorder, Behaviour)
public:
    std::string tag;
    Ref<SceneObject> other;
    Ref<Recorder> peer;
    std::vector<int> numbers;
    static void Describe(TypeBuilder<Recorder>& t) {
        t.Field("tag", &Recorder::tag);
        t.Field("other", &Recorder::other);
        t.Field("peer", &Recorder::peer);
        t.Field("numbers", &Recorder::numbers);
    }
    // Not among the described fields; tests set it on a live recorder to change the world in the
    // middle of a step.
    std::function<void(Recorder&, const char*)> hook;

protected:
    void Say(const char* step) {
        gEvents.push_back(tag + "." + step);
        // The hook runs after the event is stored, so whatever it sets off is listed behind the
        // step that caused it, as in "a.update c.create c.on".
        if (hook) hook(*this, step);
    }
    void OnCreate() override { Say("create"); }
    void OnActivated() override { Say("on"); }
    void OnDeactivated() override { Say("off"); }
    void OnFirstFrame() override { Say("first"); }
    void OnUpdate() override { Say("update"); }
    void OnAfterUpdate() override { Say("after"); }
    void OnDestroyed() override { Say("destroyed"); }
};
ARDENO_REGISTER_BEHAVIOUR(Recorder);

Recorder* Add(SceneObject* o, const std::string& tag) {
    auto r = std::make_unique<Recorder>();
    // The tag is set before the behaviour is handed over, because on an active object the create
    // and on steps run during AddBehaviour and already use it.
    r->tag = tag;
    return static_cast<Recorder*>(o->AddBehaviour(std::move(r)));
}

// One frame in the order the tests rely on: first-frame steps for newcomers, updates,
// after-updates, then the end of the frame.
void Frame(World& w) {
    w.RunFirstFrameStep();
    w.RunUpdateStep();
    w.RunAfterUpdateStep();
    w.EndFrame();
}

// Emptying the list is part of the job: a call whose result is dropped discards the events of a
// case's set-up, so that only what follows is compared.
std::string Joined() {
    std::string s;
    for (const auto& e : gEvents) s += (s.empty() ? "" : " ") + e;
    gEvents.clear();
    return s;
}

// Builds: a { b, c }, with a recorder on each, the way the content loader does (no steps yet).
struct Tree {
    SceneObject *a, *b, *c;
    Recorder *ra, *rb, *rc;
    explicit Tree(World& w) {
        a = w.NewObject("a", ObjectSpace::Template, nullptr);
        b = w.NewObject("b", ObjectSpace::Template, &a->GetTransform());
        c = w.NewObject("c", ObjectSpace::Template, &a->GetTransform());
        ra = static_cast<Recorder*>(w.NewBehaviour(*a, Recorder::StaticType()));
        rb = static_cast<Recorder*>(w.NewBehaviour(*b, Recorder::StaticType()));
        rc = static_cast<Recorder*>(w.NewBehaviour(*c, Recorder::StaticType()));
        // The tags can be set this late because NewBehaviour has run no step here; Add cannot wait
        // like that.
        ra->tag = "a", rb->tag = "b", rc->tag = "c";
    }
};

TEST(World, StepOrderTable) {
    struct Case {
        const char* name;
        std::function<void(World&, Tree&)> act;
        const char* expected;
    } cases[] = {
        {"load then two frames",
         [](World& w, Tree& t) {
             // Parents come before children, and an object gets both create and on before the next
             // object gets either. In a frame, by contrast, one step runs over all the objects
             // before the next step begins.
             w.ActivateBuilt({t.a});
             Frame(w);
             Frame(w);
         },
         "a.create a.on b.create b.on c.create c.on a.first b.first c.first a.update b.update c.update "
         "a.after b.after c.after a.update b.update c.update a.after b.after c.after"},
        {"inactive child waits for its activation",
         [](World& w, Tree& t) {
             // Switched off before activation, b gets no create either; its create and on come
             // from the later SetActive(true), and its first step from the frame after that.
             t.b->SetActive(false);
             w.ActivateBuilt({t.a});
             Frame(w);
             Joined();
             t.b->SetActive(true);
             Frame(w);
         },
         "b.create b.on b.first a.update b.update c.update a.after b.after c.after"},
        {"deactivating an ancestor deactivates the subtree",
         [](World& w, Tree& t) {
             w.ActivateBuilt({t.a});
             Frame(w);
             Joined();
             t.a->SetActive(false);
             // This frame adds nothing to the list, as the whole tree is inactive. Switching a on
             // again brings only on steps: create is not repeated.
             Frame(w);
             t.a->SetActive(true);
         },
         "a.off b.off c.off a.on b.on c.on"},
        {"destroy during update skips later steps and reclaims at end of frame",
         [](World& w, Tree& t) {
             w.ActivateBuilt({t.a});
             Frame(w);
             Joined();
             t.rb->hook = [&w, &t](Recorder&, const char* step) {
                 // c comes after b in the update order, so destroying it here takes away its
                 // update in this same frame as well as its after-update. Its off and destroyed
                 // steps run at once, inside b's update.
                 if (std::string(step) == "update") w.Destroy(t.c);
             };
             Frame(w);
         },
         "a.update b.update c.off c.destroyed a.after b.after"},
        {"destroying a parent destroys its children after deactivation",
         [](World& w, Tree& t) {
             w.ActivateBuilt({t.a});
             Joined();
             // The whole subtree is deactivated before any of it is told it is destroyed, so a
             // destroyed step never finds a part of the subtree still to be switched off.
             w.Destroy(t.a);
         },
         "a.off b.off c.off a.destroyed b.destroyed c.destroyed"},
        {"activated during update joins from the next frame",
         [](World& w, Tree& t) {
             t.c->SetActive(false);
             w.ActivateBuilt({t.a});
             Frame(w);
             Joined();
             t.ra->hook = [&t](Recorder&, const char* step) {
                 // Create and on run inside a's update, but c joins no step of the running frame,
                 // not even the after-update that is still to come. Its first, update and after
                 // steps all fall in the next frame.
                 if (std::string(step) == "update") t.c->SetActive(true);
             };
             Frame(w);
             t.ra->hook = nullptr;
             Frame(w);
         },
         "a.update c.create c.on b.update a.after b.after c.first a.update b.update c.update a.after b.after "
         "c.after"},
        {"enabled in an after-update step after quiet frames gets its first frame next frame",
         [](World& w, Tree& t) {
             t.rb->SetEnabled(false);
             w.ActivateBuilt({t.a});
             Frame(w);
             // A second frame leaves no first steps outstanding, so enabling b must by itself get
             // its first step scheduled.
             Frame(w);
             Joined();
             t.ra->hook = [&t](Recorder& r, const char* step) {
                 if (std::string(step) != "after") return;
                 r.hook = nullptr;
                 // Only on appears here, since b was created at load although disabled. It gets no
                 // after-update in this frame, even though its turn between a and c has not yet
                 // come.
                 t.rb->SetEnabled(true);
             };
             Frame(w);
             Frame(w);
         },
         "a.update c.update a.after b.on c.after b.first a.update b.update c.update a.after b.after c.after"},
        {"disabled behaviour is created but not activated",
         [](World& w, Tree& t) {
             // Disabling a behaviour differs from deactivating its object: create still runs at
             // load, among the dropped events, and only on is left for SetEnabled(true).
             t.rb->SetEnabled(false);
             w.ActivateBuilt({t.a});
             Frame(w);
             Joined();
             t.rb->SetEnabled(true);
         },
         "b.on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Tree tree(world);
        // Dropped after the tree is built, so that a case starts from an empty list.
        gEvents.clear();
        c.act(world, tree);
        EXPECT_EQ(Joined(), c.expected);
    }
}

// Behaviours with only one of the two per-frame steps, among ones with both.
class UpdateOnly : public Behaviour {
    ARDENO_BEHAVIOUR(UpdateOnly, Behaviour)
protected:
    // There is no tag here; the object's name labels the event, which is why the test names its
    // objects x, y and z.
    void OnUpdate() override { gEvents.push_back(Name() + ".update"); }
};
ARDENO_REGISTER_BEHAVIOUR(UpdateOnly);

class AfterUpdateOnly : public Behaviour {
    ARDENO_BEHAVIOUR(AfterUpdateOnly, Behaviour)
protected:
    void OnAfterUpdate() override { gEvents.push_back(Name() + ".after"); }
};
ARDENO_REGISTER_BEHAVIOUR(AfterUpdateOnly);

TEST(World, BehavioursWithOneStepKeepTheStepOrder) {
    World world;
    world.CreateObject("x")->AddBehaviour<UpdateOnly>();
    Add(world.CreateObject("r"), "r");
    world.CreateObject("y")->AddBehaviour<AfterUpdateOnly>();
    SceneObject* both = world.CreateObject("z");
    // Added in the opposite order to the steps, to show that z's update still comes in the update
    // pass and its after-update in the later one.
    both->AddBehaviour<AfterUpdateOnly>();
    both->AddBehaviour<UpdateOnly>();
    gEvents.clear();
    Frame(world);
    // Within a pass the objects keep their creation order, and one without that step leaves no
    // gap: x, r, z for updates and r, y, z for after-updates.
    EXPECT_EQ(Joined(), "r.first x.update r.update z.update r.after y.after z.after");
}

TEST(World, SurvivingObjectsStepFirstAndOutliveSceneClear) {
    World world;
    SceneObject* scene = world.CreateObject("scene");
    Add(scene, "s");
    SceneObject* keep = world.CreateObject("keep");
    Add(keep, "k");
    world.MarkSurvivesLoads(keep);
    Frame(world);
    // Create and on follow the order of creation, s then k. Once k is marked as surviving, it goes
    // ahead of s in each step of the frame, though it was created later.
    EXPECT_EQ(Joined(), "s.create s.on k.create k.on k.first s.first k.update s.update k.after s.after");
    world.DestroySceneObjects();
    EXPECT_EQ(Joined(), "s.off s.destroyed");
    EXPECT_FALSE(Ref<SceneObject>(scene));
    EXPECT_TRUE(keep->ActiveInHierarchy());
}

TEST(World, HandlesGoStaleAtDestroyAndSlotsAreNotReusedWithinTheFrame) {
    World world;
    SceneObject* a = world.CreateObject("a");
    Ref<SceneObject> ref(a);
    Ref<Recorder> rec(Add(a, "a"));
    world.Destroy(a);
    // The handles fail right after Destroy, without waiting for the end of the frame, and the
    // behaviour's handle goes with its object's.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(rec);
    SceneObject* b = world.CreateObject("b");
    // Only the slot index is compared. Until EndFrame the destroyed object's slot may not be given
    // out, so b has to land in another.
    EXPECT_NE(b->Handle().index, ref.Handle().index);
    world.EndFrame();
    SceneObject* c = world.CreateObject("c");
    EXPECT_FALSE(ref);  // a reused slot carries a new generation
    EXPECT_TRUE(Ref<SceneObject>(c));
    gEvents.clear();
}

TEST(World, HandlesKeptPastTheirWorldNeverResolveInALaterOne) {
    Ref<SceneObject> stale;
    {
        World first;
        stale = first.CreateObject("old");
    }
    World second;
    // Several objects make it likely that the stale handle's slot index is taken again, so the
    // handle must be told apart by more than its index.
    for (int i = 0; i < 8; ++i) second.CreateObject("new")->AddBehaviour<Recorder>();
    EXPECT_FALSE(stale);
    gEvents.clear();
}

TEST(World, InstantiateRemapsInnerReferencesAndKeepsOuterOnes) {
    World world;
    SceneObject* outside = world.CreateObject("outside");
    SceneObject* root = world.NewObject("car", ObjectSpace::Template, nullptr);
    SceneObject* wheel = world.NewObject("wheel", ObjectSpace::Template, &root->GetTransform());
    auto* rr = static_cast<Recorder*>(world.NewBehaviour(*root, Recorder::StaticType()));
    auto* rw = static_cast<Recorder*>(world.NewBehaviour(*wheel, Recorder::StaticType()));
    rr->tag = "root";
    // One reference of each kind: other points outside the template and must stay as it is, while
    // peer and the wheel's reference to the root point inside and must move to the copy.
    rr->other = outside;
    rr->peer = rw;
    rr->numbers = {1, 2, 3};
    rw->tag = "wheel";
    rw->other = root;
    EXPECT_FALSE(root->ActiveInHierarchy());  // templates never step
    gEvents.clear();

    SceneObject* copy = world.Instantiate(*root, {1, 2, 3}, Quaternion::Euler(0, 90, 0));
    auto* cr = copy->GetBehaviour<Recorder>();
    auto* cw = copy->GetTransform().GetChild(0)->Object().GetBehaviour<Recorder>();
    // The copy's steps have all run by the time Instantiate returns, root before wheel. The names
    // also show that the tags were copied before create ran.
    EXPECT_EQ(Joined(), "root.create root.on wheel.create wheel.on");
    EXPECT_EQ(cr->other.Get(), outside);
    EXPECT_EQ(cr->peer.Get(), cw);
    // A reference from child up to root is remapped as well, not only one from root down to child.
    EXPECT_EQ(cw->other.Get(), copy);
    EXPECT_EQ(cr->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(copy->GetTransform().Position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(copy->Space(), ObjectSpace::Scene);
    EXPECT_EQ(rr->peer.Get(), rw);  // the template is untouched
}

TEST(World, SetParentKeepsWorldPose) {
    World world;
    SceneObject* parent = world.CreateObject("parent");
    parent->GetTransform().localPosition = {10, 0, 0};
    parent->GetTransform().localRotation = Quaternion::Euler(0, 90, 0);
    parent->GetTransform().localScale = {2, 2, 2};
    SceneObject* child = world.CreateObject("child");
    child->GetTransform().localPosition = {1, 2, 3};
    // With true, the child's local values are worked out anew so that its world pose stays. Under
    // a parent scaled by 2 its local scale must become 0.5, since 2 * 0.5 = 1, and its local
    // height 2 / 2 = 1, as the turn about y leaves height alone.
    child->GetTransform().SetParent(&parent->GetTransform(), true);
    const Vector3 p = child->GetTransform().Position();
    // Compared with a tolerance, because undoing the parent's rotation and scale goes through
    // floating-point rounding.
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
    EXPECT_NEAR(child->GetTransform().LossyScale().x, 1, 1e-5);
    EXPECT_EQ(parent->GetTransform().ChildCount(), 1);
    gEvents.clear();
}

}  // namespace
}  // namespace ardeno
