/*
 * These tests follow a handler that records the poses of a group's children, stores them in a
 * layout record and rebuilds the children from what it recorded. The fixture places numbered
 * crates under a shifted group and shares the record with the handler. The order of calls matters:
 * recording fills the handler's lists, saving puts an entry holding those same lists into the
 * record, and creating reads the lists back. Messages in the log are checked as part of the
 * behaviour.
 */
#include <gtest/gtest.h>

#include "stunt/authoring/transform_handler.h"
#include "test_support.h"

using namespace orin;

namespace {

class TransformHandlerTest : public orin::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Templates::Register("TestCrate", [] { return GameObject::Create("TestCrate"); });
        group = GameObject::Create("Crates");
        group->transform().SetPosition({0, 0, 100});
        handler = group->AddComponent<TransformHandler>();
        handler->LevelDataScriptable = record;
        handler->Object = "TestCrate";
    }
    // Adds n crates, each with its own position, turn and height, so a mix-up in order shows.
    // Crate 2 sits at local x 4, turned by 20 degrees, with a height scale of 2. Numbering starts
    // at zero on every call, so a second call puts crates on top of the first ones.
    void Place(int n) {
        for (int i = 0; i < n; ++i) {
            auto* c = GameObject::Create("TestCrate", group);
            c->transform().SetLocalPosition({2.0f * i, 0, 0});
            c->transform().SetLocalRotation(Quat::Euler(0, 10.0f * i, 0));
            c->transform().SetLocalScale({1, 1 + i * 0.5f, 1});
        }
    }
    // Matches a whole line of the log, not a part of it.
    static bool Logged(const std::vector<LogLine>& lines, const std::string& text) {
        for (auto& l : lines)
            if (l.text == text) return true;
        return false;
    }
    std::shared_ptr<LayoutAsset> record = std::make_shared<LayoutAsset>();
    GameObject* group = nullptr;
    TransformHandler* handler = nullptr;
};

TEST_F(TransformHandlerTest, RecordsWorldPosesAndLocalScalesOfItsChildrenInOrder) {
    Place(3);
    Log::StartCapture();
    handler->GetTransformValues();
    EXPECT_TRUE(Logged(Log::StopCapture(), "numberOfChilds : 3"));
    EXPECT_EQ(handler->objectsCount, 3);
    ASSERT_EQ(handler->childPosition->size(), 3u);
    // The group's z of 100 is added to the crate's local x of 4: positions are kept in world
    // space, while scales stay local.
    EXPECT_EQ((*handler->childPosition)[2], (Vec3{4, 0, 100}));
    EXPECT_NEAR((*handler->childRotation)[1].EulerAngles().y, 10, 1e-3f);
    EXPECT_EQ((*handler->childScale)[2], (Vec3{1, 2, 1}));
    handler->ResetTransformValues();
    EXPECT_EQ(handler->objectsCount, 0);
    EXPECT_TRUE(handler->childPosition->empty());
}

TEST_F(TransformHandlerTest, SavedEntrySharesTheGroupsListsAndSavingTwiceAddsItTwice) {
    Place(2);
    handler->GetTransformValues();
    Log::StartCapture();
    handler->SetLevelData();
    EXPECT_TRUE(Logged(Log::StopCapture(), "Data Saved Successfully"));
    handler->SetLevelData();
    ASSERT_EQ(record->levelData.size(), 2u);
    // Compares the pointers: both places in the record refer to one entry.
    EXPECT_EQ(record->levelData[0], record->levelData[1]);  // the same entry
    const auto& entry = *record->levelData[0];
    EXPECT_EQ(entry.levelObject, "TestCrate");
    EXPECT_EQ(entry.levelObjectPositions, handler->childPosition);  // the same list object
    EXPECT_EQ(entry.levelObjectPositions->size(), 2u);

    // Recording again after saving changes what the record holds.
    Place(2);
    // The lists are refilled in place. Four children give 4 values, not the old 2 plus 4, and both
    // places in the record see them without another save.
    handler->GetTransformValues();
    EXPECT_EQ(record->levelData[0]->levelObjectPositions->size(), 4u);
    EXPECT_EQ(record->levelData[1]->levelObjectScales->size(), 4u);

    handler->ClearSavedData();  // removes one of the two
    EXPECT_EQ(record->levelData.size(), 1u);
    handler->ClearSavedData();
    EXPECT_TRUE(record->levelData.empty());
    Log::StartCapture();
    handler->ClearSavedData();
    EXPECT_TRUE(Logged(Log::StopCapture(), "No Data To Clear"));
}

TEST_F(TransformHandlerTest, CreatesCopiesOnceFromTheRecordAndDeletesThem) {
    Place(3);
    handler->GetTransformValues();
    std::vector<GameObject*> placed;
    // The children are gathered first, so that none is destroyed while the group's child list is
    // being walked.
    for (Transform* t : group->transform().children()) placed.push_back(t->gameObject());
    for (GameObject* g : placed) GameObject::Destroy(g);
    // The step lets the destruction finish, so the group is empty before copies are made.
    Step(1);
    ASSERT_EQ(group->transform().childCount(), 0);

    handler->CreateObjects();
    ASSERT_EQ(group->transform().childCount(), 3);
    Transform* third = group->transform().GetChild(2);
    // The recorded world position must give the same world position again, although the copy is a
    // child of the shifted group.
    EXPECT_NEAR(Vec3::Distance(third->position(), {4, 0, 100}), 0, 1e-4f);
    EXPECT_EQ(third->localScale(), (Vec3{1, 2, 1}));
    Log::StartCapture();
    handler->CreateObjects();
    EXPECT_TRUE(Logged(Log::StopCapture(), "Objects Already Created"));
    EXPECT_EQ(group->transform().childCount(), 3);

    handler->DeleteObjects();
    Step(1);
    EXPECT_EQ(group->transform().childCount(), 0);
    // Deleting clears the flag that made the second creation above refuse.
    EXPECT_FALSE(handler->isObjectsCreated);
    // With the recorded lists emptied and the copies gone, deleting again only reports that there
    // is nothing to delete.
    handler->ResetTransformValues();
    Log::StartCapture();
    handler->DeleteObjects();
    EXPECT_TRUE(Logged(Log::StopCapture(), "No Object To Delete"));
}

}  // namespace
