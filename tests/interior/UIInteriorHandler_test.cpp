// Which cabin the interior screen picks for a model: the last matching entry, or none.
#include "interior/UIInteriorHandler.h"

#include <gtest/gtest.h>

#include "platform/world.h"

namespace ardeno {
namespace {

TEST(UIInteriorHandler, LastMatchingEntryWins) {
    World world;
    SceneObject* screen = world.NewObject("InteriorScreen", ObjectSpace::Template, nullptr);
    auto* handler =
        static_cast<UIInteriorHandler*>(world.NewBehaviour(*screen, UIInteriorHandler::StaticType()));
    SceneObject* first = world.NewObject("KestaA", ObjectSpace::Template, nullptr);
    SceneObject* later = world.NewObject("KestaB", ObjectSpace::Template, nullptr);
    SceneObject* orla = world.NewObject("Orla", ObjectSpace::Template, nullptr);
    EXPECT_EQ(handler->GetSelectedCarInterior(ArdenoCarModel::Kesta), nullptr) << "empty list";
    handler->CarsInteriorList = {
        {first, ArdenoCarModel::Kesta}, {orla, ArdenoCarModel::Orla}, {later, ArdenoCarModel::Kesta}};
    struct Case {
        ArdenoCarModel model;
        SceneObject* expected;
    } cases[] = {
        {ArdenoCarModel::Kesta, later},
        {ArdenoCarModel::Orla, orla},
        {ArdenoCarModel::Tamo, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(handler->GetSelectedCarInterior(c.model), c.expected);
    // An entry whose cabin was destroyed is still the last match: nothing is shown.
    handler->CarsInteriorList.push_back({nullptr, ArdenoCarModel::Orla});
    EXPECT_EQ(handler->GetSelectedCarInterior(ArdenoCarModel::Orla), nullptr);
}

}  // namespace
}  // namespace ardeno
