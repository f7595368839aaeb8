// The content loader: what files build, and every fault reported as file:line: message.
#include "platform/content_loader.h"

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene_loader.h"
#include "platform/ui_graphic.h"
#include "platform/ui_rect.h"
#include "platform/world.h"

namespace ardeno {
namespace {

using Kind = ContentLoader::FileKind;

TEST(ContentLoader, BuildsObjectsFieldsAndReferences) {
    World world;
    std::vector<ContentError> errors;
    auto roots = ContentLoader::BuildText(R"({
      // a comment
      "objects": [
        { "name": "Canvas", "position": [1, 2, 3], "behaviours": [{ "type": "Canvas", "sortingOrder": 4 }],
          "children": [
            { "name": "Label", "active": false,
              "behaviours": [{ "type": "Text", "text": "Hi", "alignment": "UpperLeft", "color": [1, 0, 0, 1] }] }
          ] },
        { "name": "Holder", "behaviours": [{ "type": "RectTransform", "anchorMin": [0, 0] }] }
      ]})",
                                          "scene.json", Kind::Scene, &errors);
    // Stops here on failure, since the roots are dereferenced below; the message shows the first
    // error if there is one.
    ASSERT_TRUE(roots) << (errors.empty() ? "" : errors[0].Text());
    ASSERT_EQ(roots->size(), 2u);
    SceneObject* canvas = (*roots)[0];
    EXPECT_EQ(canvas->GetTransform().localPosition, (Vector3{1, 2, 3}));
    EXPECT_EQ(canvas->GetBehaviour<Canvas>()->sortingOrder, 4);
    Text* label = canvas->GetTransform().GetChild(0)->Object().GetBehaviour<Text>();
    EXPECT_EQ(label->text, "Hi");
    EXPECT_EQ(label->alignment, TextAlignment::UpperLeft);
    // This comes from the label's own "active" entry, whereas the canvas below is inactive only
    // because nothing built is live before ActivateBuilt.
    EXPECT_FALSE(label->Object().ActiveSelf());
    EXPECT_FALSE(canvas->ActiveInHierarchy());  // built, not yet live
    world.ActivateBuilt(*roots);
    EXPECT_TRUE(canvas->ActiveInHierarchy());
}

// Each text places its fault after a known number of line breaks, so the reported line can be
// checked exactly. The "/b" and "/a" cases separate a path that finds no object from one that
// finds an object without the needed component.
TEST(ContentLoader, FaultsAreReportedWithTheirLine) {
    struct Case {
        const char* text;
        int line;
        // A fragment to look for in the message. An empty one is found in any message, so the
        // double-comma case checks only the line.
        const char* message;
    } cases[] = {
        {"{\"objects\": [\n{\"name\": \"a\", \"behaviours\": [{\"type\": \"Nope\"}]}]}", 2,
         "unknown behaviour type \"Nope\""},
        {"{\"objects\": [{\"name\": \"a\",\n \"behaviours\": [{\"type\": \"Text\",\n \"size\": 3}]}]}", 3,
         "unknown field \"size\" of Text"},
        {"{\"objects\": [{\"name\": \"a\", \"behaviours\": [{\"type\": \"Text\",\n\"fontSize\": \"big\"}]}]}",
         2, "expected a number"},
        {"{\"objects\": [{\"name\": \"a\", \"behaviours\": [{\"type\": \"Text\",\n\"alignment\": "
         "\"Sideways\"}]}]}",
         2, "unknown name \"Sideways\""},
        {"{\"objects\": [{\"name\": \"a\", \"behaviours\": [{\"type\": \"Button\",\n\"targetGraphic\": "
         "\"/b\"}]}]}",
         2, "no object at \"/b\""},
        {"{\"objects\": [{\"name\": \"a\", \"behaviours\": [{\"type\": \"Button\",\n\"targetGraphic\": "
         "\"/a\"}]}]}",
         2, "object \"/a\" has no Graphic"},
        {"{\"objects\": [{\"name\": \"a\",\n\"colour\": 1}]}", 2, "unknown key \"colour\""},
        {"{\"objects\": [{\"name\": \"a\", \"behaviours\": [{\"type\": \"AudioSource\",\n\"clip\": "
         "\"../../etc/passwd\"}]}]}",
         2, "cannot load resource"},
        {"{\"objects\": [{\"name\": \"a\",\n\"template\": \"Missing/Thing\"}]}", 2, "no usable template"},
        {"{\"objects\": [\n{\"name\": \"a\"},,]}", 2, ""},
        {"[1, 2]", 1, "a scene file is"},
    };
    Log::SetEchoToStderr(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh world for each case, so the live object count at the end reflects this build
        // alone.
        World world;
        std::vector<ContentError> errors;
        EXPECT_FALSE(ContentLoader::BuildText(c.text, "scenes/x.json", Kind::Scene, &errors));
        // Guards the errors[0] accesses below. A failure here leaves the whole test, so the
        // remaining cases do not run.
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0].line, c.line);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].Text();
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // text begins with file, line and colon.
        EXPECT_EQ(errors[0].Text().rfind("scenes/x.json:" + std::to_string(c.line) + ": ", 0), 0u);
        EXPECT_EQ(world.LiveObjectCount(), 0u);  // nothing half-built remains
    }
}

TEST(SceneLoader, LoadTakesEffectAtTheEndOfTheFrameAndKeepsSurvivors) {
    // The committed content has the build list and the four scenes.
    World world;
    Log::SetEchoToStderr(false);
    Resources::SetContentRoot(std::string(ARDENO_SOURCE_DIR) + "/content");
    // A scene's position in this list is its build index, which is why InteriorScene is 3 below.
    SceneLoader::SetBuildList({"UI_MainMenu", "AR", "UI_MainExteriorRoom", "InteriorScene"});
    // Given a name, CompleteLoad loads that scene at once; without one, as further down, it
    // carries out the load that is pending.
    ASSERT_TRUE(SceneLoader::CompleteLoad(std::string("InteriorScene")));
    EXPECT_EQ(SceneLoader::ActiveScene().buildIndex, 3);
    SceneObject* keep = world.CreateObject("keep");
    world.MarkSurvivesLoads(keep);
    std::vector<std::string> loaded;
    // Subscribed after the first load, so only AR is expected in the list.
    const int id = SceneLoader::Subscribe([&](const SceneInfo& s) { loaded.push_back(s.name); });
    SceneLoader::Load("AR");
    EXPECT_EQ(SceneLoader::ActiveScene().name, "InteriorScene");  // not yet
    ScopedLogCapture log;
    // A refused request must leave the earlier one in place: AR is still pending and is what gets
    // loaded.
    SceneLoader::Load("Nowhere");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not in the build list"));
    EXPECT_TRUE(SceneLoader::HasPendingLoad());
    SceneLoader::CompleteLoad();
    EXPECT_EQ(SceneLoader::ActiveScene().name, "AR");
    EXPECT_EQ(loaded, std::vector<std::string>{"AR"});
    // The Ref tests true only while the object exists, so this shows that keep outlived the scene
    // it was created in.
    EXPECT_TRUE(Ref<SceneObject>(keep));
    // The callback holds a reference to the local list, so it has to be removed before the test
    // ends. The resets after it stop this test's scene and content settings from reaching later
    // tests.
    SceneLoader::Unsubscribe(id);
    SceneLoader::Reset();
    Resources::Clear();
}

}  // namespace
}  // namespace ardeno
