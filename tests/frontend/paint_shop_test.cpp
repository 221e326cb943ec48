/*
 * Drives the car paint shop through its buttons, keys and touches, then checks the outcome on the
 * car model, in the save data and in the two picture files on disk. The shop tests start from the
 * garage, change something and leave the shop; several then relaunch, so that the look they find
 * must have come from storage. A second fixture writes the picture files by hand and builds the
 * vehicle directly, which lets damaged files be tried without the shop. The last two tests call
 * the folder naming and the decal stamping on their own, with no scene open.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/vehicles/vehicle_templates.h"
#include "frontend/customization/customization_handler.h"
#include "frontend/customization/paint_pictures.h"
#include "frontend/customization/texture_painter.h"
#include "frontend/customization/vehicle_customizer.h"
#include "frontend/orin_player_selection.h"
#include "frontend/screen_utils.h"
#include "frontend_fixture.h"
#include "platform/engine/files.h"
#include "platform/engine/input.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/color_picker.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "stunt/vehicle_list.h"
#include "stunt/vehicle_roles.h"

using namespace orin;
using orin::testing::FrontendTest;

namespace {

namespace fs = std::filesystem;

// Button paths are made by appending to these two, so both must end in a slash.
const std::string kShop = "Canvas/PaintShop/";
const std::string kCard = "Canvas/PaintShop/Card/";

class PaintShopTest : public FrontendTest {
protected:
    // The wait gives the garage time to finish opening. The check does not stop the test, because
    // gtest's fatal assertions cannot be used in a function that returns a value; a failed opening
    // may therefore hand back null.
    Orin_PlayerSelection* OpenGarage() {
        Open("PlayerSelection");
        Seconds(0.8);
        auto* g = GameObject::FindObjectOfType<Orin_PlayerSelection>();
        EXPECT_TRUE(g && g->opened());
        return g;
    }
    // Enters through the garage's own button, as a player would. A failure here is reported but
    // does not stop the test, so callers assert the returned pointer before they use it.
    CustomizationHandler* OpenShop() {
        OpenGarage();
        EXPECT_TRUE(Press("Canvas/Screen/CustomizeButton"));
        auto* shop = GameObject::FindObjectOfType<CustomizationHandler>();
        EXPECT_TRUE(shop && shop->isOpen());
        return shop;
    }
    // Down and up are fed in separate frames so that the press is seen before the release. The
    // parameter type is qualified because the method's own name hides the enum inside this class;
    // in Key::Enter the lookup before the colons skips functions, so the callers need no
    // qualifier.
    void Key(orin::Key k) {
        Input::FeedKey(k, true);
        Frames(1);
        Input::FeedKey(k, false);
        Frames(1);
    }
    // The finger goes down and up in different frames, and two more frames pass so that the tap
    // has taken effect before the caller checks it.
    void Tap(Vec2 at) {
        ui::TouchDown(at, 1);
        Frames(1);
        ui::TouchUp(at, 1);
        Frames(2);
    }
    // The shop's DONE is expected to leave the body and mask pictures in this folder, which is
    // named after the vehicle's template and not after its list index.
    fs::path Folder(int vehicle) { return dataDir / VehicleList::At(vehicle).templateName; }
    // The model shown on the turntable for vehicle 0.
    VehicleCustomizer* Showroom(int vehicle) {
        // The garage is looked up again on each call, so no pointer is carried across a relaunch
        // or a change of scene.
        auto* g = GameObject::FindObjectOfType<Orin_PlayerSelection>();
        // The model comes from the garage's list, so a car that is not on show can be examined
        // too. Null comes back when no garage is open; the index itself is not checked.
        return g ? g->Players[static_cast<size_t>(vehicle)].PlayerObject->GetComponent<VehicleCustomizer>() : nullptr;
    }
    // Starts GT level 1 with a car and gives back the player's car once it stands there.
    GameObject* PlayerCarInLevel(int vehicle) {
        // Mode, level and vehicle have to be set before the scene opens, because the level starts
        // with them.
        GameManager::Instance().currentGameMode = GameMode::GT_STUNTS;
        GameManager::Instance().CurrentLevel = 1;
        GameManager::Instance().CurrentPlayer = vehicle;
        Open("GamePlay_GT");
        // Gives up after 600 frames, which is ten seconds at 60 frames a second, and stops earlier
        // once a player vehicle is active. If none appears the caller gets null.
        for (int i = 0; i < 60 * 10 && !VehicleKit::activePlayerVehicle(); ++i) Frames(1);
        CarController* car = VehicleKit::activePlayerVehicle();
        return car ? car->gameObject() : nullptr;
    }
};

// Files set aside are recognised by the marker in their name. With an error code passed in, a
// folder that cannot be opened gives an empty range, so a missing folder counts as 0 instead of
// throwing.
int CountAside(const fs::path& dir) {
    int n = 0;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) ++n;
    return n;
}

// Follows one look through the turntable, the save data, the garage after a restart, the main menu
// and a level. Colours are compared as HtmlRGBA text, the form in which the save holds them.
TEST_F(PaintShopTest, ColourAndWheelsAreKeptPerCarAndWornAfterARestartAndInALevel) {
    CustomizationHandler* shop = OpenShop();
    ASSERT_TRUE(shop);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject()->name, "DoneButton");
    ASSERT_TRUE(Press(kCard + "PaintPage/ColorPicker/Swatch4"));
    // The colour is read from the picker and not written out here, so the test does not depend on
    // what the swatch holds.
    const Color picked = shop->colorPicker->color();
    EXPECT_EQ(frontend::HtmlRGBA(Showroom(0)->currentBodyColor()), frontend::HtmlRGBA(picked));
    ASSERT_TRUE(Press(kCard + "Tabs/WHEELSTab"));
    ASSERT_TRUE(Press(kCard + "WheelsPage/Wheel3"));  // the third wheel model
    // Wheel buttons are numbered from 1 and wheel models from 0, so Wheel3 fits index 2.
    EXPECT_EQ(Showroom(0)->fittedWheel(), 2);
    EXPECT_EQ(Showroom(0)->newWheels.size(), 4u);
    ASSERT_TRUE(Press(kShop + "DoneButton"));
    EXPECT_FALSE(shop->isOpen());
    EXPECT_TRUE(Active("Canvas/Screen/CustomizeButton"));

    // From here on the look has to come from what DONE stored, not from objects left in memory.
    Relaunch();
    GameManager::LoadSaveOnce();
    const auto& players = SaveData::Instance().players;
    ASSERT_GE(players.size(), 2u);
    EXPECT_EQ(players[0].BodyColor, frontend::HtmlRGBA(picked));
    EXPECT_EQ(players[0].SelectedWheelIndex, 2);
    // The next car kept its own look.
    EXPECT_EQ(players[1].BodyColor, frontend::HtmlRGBA(VehicleList::At(1).looks.bodyColor));
    // An index of -1 means that no shop wheel is chosen and the car keeps its own.
    EXPECT_EQ(players[1].SelectedWheelIndex, -1);

    OpenGarage();
    EXPECT_EQ(frontend::HtmlRGBA(Showroom(0)->currentBodyColor()), frontend::HtmlRGBA(picked));
    EXPECT_EQ(Showroom(0)->fittedWheel(), 2);
    // The main menu's car too.
    Open("MainMenu");
    auto* menuCar = GameObject::FindObjectOfType<VehicleCustomizer>();
    ASSERT_TRUE(menuCar);
    EXPECT_EQ(frontend::HtmlRGBA(menuCar->currentBodyColor()), frontend::HtmlRGBA(picked));
    EXPECT_EQ(menuCar->fittedWheel(), 2);

    GameObject* car = PlayerCarInLevel(0);
    ASSERT_TRUE(car);
    auto* look = car->GetComponent<VehicleCustomizer>();
    ASSERT_TRUE(look);
    EXPECT_EQ(frontend::HtmlRGBA(look->currentBodyColor()), frontend::HtmlRGBA(picked));
    EXPECT_EQ(look->fittedWheel(), 2);
    ASSERT_EQ(look->newWheels.size(), 4u);
    // The check is on the whole hierarchy, since a wheel copy that is switched on under a hidden
    // parent would still not be seen.
    for (auto& w : look->newWheels) {
        ASSERT_TRUE(w.get());
        EXPECT_TRUE(w->activeInHierarchy());
    }
    // The car's own wheels are switched off, not removed, so they are still in the list and can be
    // shown again.
    for (auto& own : look->defaultWheelModels) EXPECT_FALSE(own->activeSelf());
}

TEST_F(PaintShopTest, DecalsAreBakedIntoTwoPicturesOnceAndWornFromThemAfterARestart) {
    CustomizationHandler* shop = OpenShop();
    ASSERT_TRUE(shop);
    ASSERT_TRUE(Press(kCard + "Tabs/DECALSTab"));
    EXPECT_TRUE(TexturePainter::InAction);
    ASSERT_TRUE(Press(kCard + "DecalsPage/Decal2"));
    ASSERT_TRUE(Press(kCard + "DecalsPage/SpotLEFT"));  // the keyboard's way
    TexturePainter* painter = TexturePainter::Instance;
    ASSERT_TRUE(painter);
    EXPECT_EQ(painter->stampCount(), 1);
    // A tap on the car puts one where it lands; a tap on the floor puts none.
    Tap({1280 * 0.62f, 720 * 0.52f});
    // The tap point is a share of a 1280 by 720 screen: 62 percent across and 52 percent along the
    // height, about (794, 374), which lies on the car.
    EXPECT_EQ(painter->stampCount(), 2);
    Tap({1200, 250});  // the studio wall beside the car
    EXPECT_EQ(painter->stampCount(), 2);
    // The mouse's brush ring shows over the paint only.
    GameObject* ring = ui::FindByPath(kShop + "PaintCursor");
    ASSERT_TRUE(ring);
    Input::FeedMouseMove({1280 * 0.62f, 720 * 0.52f});
    Frames(2);
    EXPECT_TRUE(ring->activeSelf());
    Input::FeedMouseMove({1200, 250});
    Frames(2);
    EXPECT_FALSE(ring->activeSelf());
    // One undo takes back one stamp, so a single stamp is left for DONE to bake into the pictures.
    ASSERT_TRUE(Press(kCard + "DecalsPage/UndoButton"));
    EXPECT_EQ(painter->stampCount(), 1);
    ASSERT_FALSE(fs::exists(Folder(0)));  // nothing on disk until DONE
    ASSERT_TRUE(Press(kShop + "DoneButton"));

    const fs::path body = Folder(0) / PaintPictures::kBodyFile, mask = Folder(0) / PaintPictures::kMaskFile;
    ASSERT_TRUE(fs::exists(body));
    ASSERT_TRUE(fs::exists(mask));
    // Both pictures are kept in memory as the reference for the checks after the relaunch and in
    // the level.
    auto savedBody = Texture::LoadPNG(body), savedMask = Texture::LoadPNG(mask);
    ASSERT_TRUE(savedBody && savedMask);
    // The decal's colours are in the picture and its shape is cut out of the mask.
    int coloured = 0, cut = 0;
    // Looks at each second pixel in both directions, a quarter of the picture, so a count of 100
    // stands for roughly 400 pixels. The mask is read at the body's coordinates, which relies on
    // the two having the same size.
    for (int y = 0; y < savedBody->height(); y += 2)
        for (int x = 0; x < savedBody->width(); x += 2) {
            Color b = savedBody->GetPixel(x, y), m = savedMask->GetPixel(x, y);
            coloured += b.b < 0.5f;  // yellow bolt: little blue
            cut += m.r < 0.5f;
        }
    EXPECT_GT(coloured, 100);
    EXPECT_GT(cut, 100);

    // DONE again with nothing new writes nothing.
    const auto written = fs::last_write_time(body);
    ASSERT_TRUE(Press("Canvas/Screen/CustomizeButton"));
    ASSERT_TRUE(Press(kShop + "DoneButton"));
    // Comparing the time and not the pixels matters: a needless rewrite of the same picture would
    // give equal pixels and go unnoticed.
    EXPECT_EQ(fs::last_write_time(body), written);

    Relaunch();
    OpenGarage();
    VehicleCustomizer* shown = Showroom(0);
    // The checks run from left to right and stop at the first null, so no missing part is
    // dereferenced.
    ASSERT_TRUE(shown && shown->bodyMat && shown->bodyMat->mainTexture && shown->bodyMat->colorMask);
    // PNG loses nothing, so the worn texture must match the saved file pixel for pixel.
    EXPECT_EQ(shown->bodyMat->mainTexture->pixels(), savedBody->pixels());
    EXPECT_EQ(shown->bodyMat->colorMask->pixels(), savedMask->pixels());
    // Another car has no pictures: plain paint.
    ASSERT_TRUE(Showroom(1)->bodyMat);
    EXPECT_FALSE(Showroom(1)->bodyMat->mainTexture);

    GameObject* car = PlayerCarInLevel(0);
    ASSERT_TRUE(car);
    auto* look = car->GetComponent<VehicleCustomizer>();
    ASSERT_TRUE(look && look->bodyMat && look->bodyMat->mainTexture);
    EXPECT_EQ(look->bodyMat->mainTexture->pixels(), savedBody->pixels());
}

// Goes through three rounds: a save that works, a save that fails once and is tried again, and a
// disk that goes on failing. The picture is read back from disk after each round, since the
// textures in memory would not show what was stored.
TEST_F(PaintShopTest, AFailedPictureWriteKeepsTheShopOpenSaysSoAndKeepsTheOldPictures) {
    CustomizationHandler* shop = OpenShop();
    ASSERT_TRUE(shop);
    ASSERT_TRUE(Press(kCard + "Tabs/DECALSTab"));
    ASSERT_TRUE(Press(kCard + "DecalsPage/SpotRIGHT"));
    ASSERT_TRUE(Press(kShop + "DoneButton"));
    const fs::path body = Folder(0) / PaintPictures::kBodyFile;
    auto before = Texture::LoadPNG(body);
    ASSERT_TRUE(before);

    ASSERT_TRUE(Press("Canvas/Screen/CustomizeButton"));
    ASSERT_TRUE(Press(kCard + "Tabs/DECALSTab"));
    ASSERT_TRUE(Press(kCard + "DecalsPage/Decal4"));
    ASSERT_TRUE(Press(kCard + "DecalsPage/SpotLEFT"));
    // Arms a single failure, so the first DONE meets it and the second one can write normally.
    files::SimulateWriteFailures(1);
    ASSERT_TRUE(Press(kShop + "DoneButton"));
    EXPECT_TRUE(shop->isOpen());
    Seconds(0.5);
    EXPECT_NE(shop->messageText->text.find("could not be saved"), std::string::npos);
    auto after = Texture::LoadPNG(body);
    ASSERT_TRUE(after);
    // Equal pixels prove more than the file's existence: a half-written or already replaced
    // picture would be caught as well.
    EXPECT_EQ(after->pixels(), before->pixels());
    // The work is still on the car: the next DONE writes it.
    ASSERT_TRUE(Press(kShop + "DoneButton"));
    EXPECT_FALSE(shop->isOpen());
    auto saved = Texture::LoadPNG(body);
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->pixels(), before->pixels());

    // A disk that keeps refusing: the second DONE leaves all the same, the saved pair intact.
    ASSERT_TRUE(Press("Canvas/Screen/CustomizeButton"));
    ASSERT_TRUE(Press(kCard + "Tabs/DECALSTab"));
    ASSERT_TRUE(Press(kCard + "DecalsPage/SpotROOF"));
    // The count is set well above 1 so that failures are still left when DONE is pressed a second
    // time.
    files::SimulateWriteFailures(10);
    ASSERT_TRUE(Press(kShop + "DoneButton"));
    EXPECT_TRUE(shop->isOpen());
    ASSERT_TRUE(Press(kShop + "DoneButton"));
    EXPECT_FALSE(shop->isOpen());
    // Clears the failures that were not used up, so they cannot hit a later write.
    files::SimulateWriteFailures(0);
    auto still = Texture::LoadPNG(body);
    ASSERT_TRUE(still);
    // The reference is now the picture from the second round, because that was the last save to
    // succeed.
    EXPECT_EQ(still->pixels(), saved->pixels());
}

// Colour, wheels and a decal are all changed and saved first, so the reset has something to undo
// on the model, in the save data and on disk.
TEST_F(PaintShopTest, FactoryLookAsksThenPutsColourWheelsAndDecalsBackAndDeletesThePictures) {
    CustomizationHandler* shop = OpenShop();
    ASSERT_TRUE(shop);
    ASSERT_TRUE(Press(kCard + "PaintPage/ColorPicker/Swatch1"));
    ASSERT_TRUE(Press(kCard + "Tabs/WHEELSTab"));
    ASSERT_TRUE(Press(kCard + "WheelsPage/Wheel1"));
    ASSERT_TRUE(Press(kCard + "Tabs/DECALSTab"));
    ASSERT_TRUE(Press(kCard + "DecalsPage/SpotRIGHT"));
    ASSERT_TRUE(Press(kShop + "DoneButton"));
    ASSERT_TRUE(fs::exists(Folder(0) / PaintPictures::kBodyFile));

    ASSERT_TRUE(Press("Canvas/Screen/CustomizeButton"));
    ASSERT_TRUE(Press(kShop + "FactoryButton"));
    EXPECT_TRUE(fs::exists(Folder(0) / PaintPictures::kBodyFile));  // only asked so far
    // The question appears in the same panel that the garage uses for a purchase, and nothing is
    // deleted until YES is pressed.
    ASSERT_TRUE(Press("Canvas/PurchaseConfirm/Panel/YesButton"));
    // The whole folder has to go, not only the two pictures in it.
    EXPECT_FALSE(fs::exists(Folder(0)));
    VehicleCustomizer* shown = Showroom(0);
    EXPECT_FALSE(shown->bodyMat->mainTexture);
    EXPECT_EQ(shown->fittedWheel(), -1);
    EXPECT_EQ(frontend::HtmlRGBA(shown->currentBodyColor()), frontend::HtmlRGBA(VehicleList::At(0).looks.bodyColor));
    // Stored at once: a restart shows the factory look.
    Relaunch();
    GameManager::LoadSaveOnce();
    // No DONE was pressed between YES and the relaunch, so these values show that the answer
    // itself stored the reset.
    EXPECT_EQ(SaveData::Instance().players[0].BodyColor, frontend::HtmlRGBA(VehicleList::At(0).looks.bodyColor));
    EXPECT_EQ(SaveData::Instance().players[0].SelectedWheelIndex, -1);
}

TEST_F(PaintShopTest, KeysOpenTheShopAndTheBackKeyKeepsTheWorkAndStaysInTheGarage) {
    OpenGarage();
    auto* g = GameObject::FindObjectOfType<Orin_PlayerSelection>();
    ASSERT_TRUE(g);
    // Selecting the button puts the focus on it, so that the Enter key below presses this button
    // and no other.
    g->Selection_UI.customizeBtn->Select();
    Frames(1);
    Key(Key::Enter);
    auto* shop = GameObject::FindObjectOfType<CustomizationHandler>();
    ASSERT_TRUE(shop && shop->isOpen());
    // The arrows move through the shop's controls, not through the cars.
    for (int i = 0; i < 3; ++i) Key(Key::Up);
    EXPECT_EQ(g->current, 0);
    ASSERT_TRUE(Press(kCard + "PaintPage/ColorPicker/Swatch2"));
    Key(Key::Escape);
    EXPECT_FALSE(shop->isOpen());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "PlayerSelection");
    // The key that closes the shop must not reach the garage as well and make it leave its scene.
    EXPECT_FALSE(g->isLoading());
    // Reads the save file again, so the colour compared next is the stored one and not the one
    // still held in memory.
    Orin_SaveLoad::LoadProgress();
    // Swatch2 matches entry 2, so swatches are numbered from 0, unlike the wheel buttons.
    EXPECT_EQ(SaveData::Instance().players[0].BodyColor, frontend::HtmlRGBA(shop->colorPicker->swatchColors[2]));
}

// Pictures on disk that cannot be used: the car shows its factory look, the bad file is kept aside.
class PaintPicturesTest : public FrontendTest {
protected:
    // The base set-up has to run before the scene and the data folder are used. The vehicle's
    // folder is made by hand because no shop has saved anything here.
    void SetUp() override {
        FrontendTest::SetUp();
        OpenBlank();
        folder = dataDir / VehicleList::At(0).templateName;
        fs::create_directories(folder);
    }
    // Binary mode keeps the bytes as they are; text mode on Windows would change newline bytes and
    // spoil a PNG. The temporary stream closes at the end of the statement, so the file is
    // complete on return.
    void Write(const char* name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    // Makes a real one-colour picture with the engine's own encoder and returns it as a string, so
    // that a case can cut it short.
    static std::string Png(int w, int h) {
        auto t = Texture::Create(w, h, Color::RGB255(10, 200, 30));
        auto bytes = t->EncodePNG();
        return std::string(bytes.begin(), bytes.end());
    }
    // Builds a new model on each call, so that it is dressed from the files and save data as they
    // stand at that moment.
    VehicleCustomizer* Model() {
        GameObject* m = BuildVehicleModel(0, nullptr);
        return m->GetComponent<VehicleCustomizer>();
    }
    fs::path folder;
};

TEST_F(PaintPicturesTest, AnUnusablePairShowsTheFactoryLookAndSetsTheBadFileAside) {
    struct Case {
        const char* what;
        std::string body, mask;  // "-": no file
        int keptAside;
    };
    // One bad file gives a count of 1. When the sizes disagree, neither picture can be singled
    // out, so both are set aside, while a lone good picture is left in place. The signature and
    // header chunk of a PNG take 33 bytes, so the cut at 40 leaves the size readable but no image
    // data. The oversized body is one pixel too wide and only 2 high, which keeps it small in
    // memory.
    const Case cases[] = {
        {"body not a picture", "not a png at all", Png(64, 64), 1},
        {"mask cut short", Png(64, 64), Png(64, 64).substr(0, 40), 1},
        {"body too large", Png(PaintPictures::kMaxSide + 1, 2), Png(64, 64), 1},
        {"mask of another size", Png(64, 64), Png(32, 32), 2},
        {"mask missing", Png(64, 64), "-", 0},
        {"empty files", "", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Without this, a result remembered from the previous case could be used in place of the
        // files written below.
        PaintPictures::ClearCache();
        if (c.body != "-") Write(PaintPictures::kBodyFile, c.body);
        if (c.mask != "-") Write(PaintPictures::kMaskFile, c.mask);
        VehicleCustomizer* v = Model();
        ASSERT_TRUE(v && v->bodyMat);
        // Body and mask are used as a pair or not at all, so one bad file must leave both textures
        // unset.
        EXPECT_FALSE(v->bodyMat->mainTexture);
        EXPECT_FALSE(v->bodyMat->colorMask);
        EXPECT_EQ(CountAside(folder), c.keptAside);
        // A missing partner leaves the other picture where it is.
        if (c.mask == "-") {
            EXPECT_TRUE(fs::exists(folder / PaintPictures::kBodyFile));
        }
    }
    // A good pair is worn.
    fs::remove_all(folder);
    fs::create_directories(folder);
    Write(PaintPictures::kBodyFile, Png(64, 64));
    Write(PaintPictures::kMaskFile, Png(64, 64));
    VehicleCustomizer* v = Model();
    ASSERT_TRUE(v->bodyMat->mainTexture && v->bodyMat->colorMask);
    // The width ties the texture to the 64 pixel file written above.
    EXPECT_EQ(v->bodyMat->mainTexture->width(), 64);
}

TEST_F(PaintPicturesTest, SavedColoursThatDoNotParseKeepTheFactoryColourAndRivalsWearNoPaint) {
    const Color factory = VehicleList::At(0).looks.bodyColor;
    struct Case {
        std::string stored;
        bool parses;
    };
    // Of these, only the hash sign with eight hex digits parses. The first has five digits, and
    // the last has the right length but ends in a letter that is no hex digit.
    const Case cases[] = {{"#00000", false}, {"", false}, {"blue", false}, {"#12345678", true}, {"#1234567G", false}};
    // The saved list needs an entry for each vehicle before it can be indexed.
    SaveData::Instance().players.resize(static_cast<size_t>(VehicleList::Count()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SaveData::Instance().players[0].BodyColor = c.stored;
        VehicleCustomizer* v = Model();
        // A colour that parses must come back as exactly the stored text, so its last two digits,
        // the alpha, have to survive too.
        EXPECT_EQ(frontend::HtmlRGBA(v->currentBodyColor()), c.parses ? c.stored : frontend::HtmlRGBA(factory));
    }
    // A drivable copy wears the player's paint until it is made a rival.
    SaveData::Instance().players[0].BodyColor = "#10203040";
    SaveData::Instance().players[0].SelectedWheelIndex = 1;
    GameObject* car = BuildVehicle(0);
    auto* look = car->GetComponent<VehicleCustomizer>();
    ASSERT_TRUE(look);
    EXPECT_EQ(frontend::HtmlRGBA(look->currentBodyColor()), "#10203040");
    EXPECT_EQ(look->fittedWheel(), 1);
    // The same component is checked before and after, so the change of role itself must take off
    // the paint and the wheels, without a rebuild.
    SetVehicleRole(car, VehicleRole::Opponent);
    EXPECT_EQ(frontend::HtmlRGBA(look->currentBodyColor()), frontend::HtmlRGBA(factory));
    EXPECT_EQ(look->fittedWheel(), -1);
    // A wheel index beyond the offered models fits nothing and keeps the car's own wheels hidden
    // state as it was: the copies are gone.
    look->ChangeWheel(99);
    EXPECT_TRUE(look->newWheels.empty());
}

TEST(PaintPicturesNames, TheFolderIsTheModelsNameWithoutCloneAndNeverLeavesTheDataFolder) {
    // Each pair is a model name and the folder name expected for it; an empty result means the
    // name is refused. Separators, two dots, a drive colon and a control character are refused,
    // and so is a bare clone suffix, since nothing is left once it is removed. The space before
    // the suffix goes, but the one inside Big Truck stays.
    const std::pair<const char*, const char*> cases[] = {
        {"Sparrow", "Sparrow"}, {"Sparrow(Clone)", "Sparrow"}, {"Comet (Clone)", "Comet"}, {"Big Truck", "Big Truck"},
        {"../Sparrow", ""},     {"a/b", ""},                   {"..", ""},              {"", ""},
        {"(Clone)", ""},        {"C:\\x", ""},                 {"car\n", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(PaintPictures::FolderName(in), out) << in;
}

TEST(StampDecalTest, ADecalStaysInsideItsRegionKeepsItsColoursAndCutsTheMask) {
    auto body = Texture::Create(200, 100, Color::White()), mask = Texture::Create(200, 100, Color::White());
    auto decal = Texture::Create(8, 8, Color::RGB255(255, 0, 0));
    DecalStamp s;
    s.decal = decal;
    // The centre lies at 0.49 * 200 = 98 pixels. With a side of 0.4 * 100 = 40 pixels the decal
    // would run from 78 to 118, but its region ends at 0.5 * 200 = 100. Pixel 95 is therefore
    // covered, while 105 would be covered only if the limit were ignored.
    s.uv = {0.49f, 0.5f};  // at the right edge of the left half
    s.sizeMetres = 0.4f;
    UvRect left{0, 0, 0.5f, 1};
    PixelRect r = StampDecal(*body, *mask, s, left, 100);  // 100 texels a metre: 40 pixels wide
    ASSERT_GT(r.w, 0);
    EXPECT_LE(r.x + r.w, 100);
    // Red inside, the mask cut there; nothing past the region's edge.
    EXPECT_EQ(body->GetPixel(95, 50), Color::RGB255(255, 0, 0));
    EXPECT_LT(mask->GetPixel(95, 50).r, 0.01f);
    EXPECT_EQ(body->GetPixel(105, 50), Color::White());
    EXPECT_EQ(mask->GetPixel(105, 50), Color::White());
    // Turned by 45 degrees, its corners reach further along the diagonals than the sides.
    auto body2 = Texture::Create(200, 100, Color::White()), mask2 = Texture::Create(200, 100, Color::White());
    // The centre moves to pixel (50, 50), far enough from the region's edges for the turned decal
    // to fit uncut.
    s.uv = {0.25f, 0.5f};
    s.rotation = 45;
    StampDecal(*body2, *mask2, s, left, 100);
    // Half the side is 20 pixels and half the diagonal about 28. A point 26 straight up is outside
    // the upright square but inside the turned one.
    EXPECT_EQ(body2->GetPixel(50, 50 - 26), Color::RGB255(255, 0, 0));  // a corner, now straight up
    // A point 17 across and 17 up is inside the upright square, but it lies about 24 from the
    // centre along the diagonal, where the turned square reaches only 20.
    EXPECT_EQ(body2->GetPixel(50 - 17, 50 - 17), Color::White());        // the old corner's place
}

}  // namespace
