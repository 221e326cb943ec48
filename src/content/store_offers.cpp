/*
 * Builds the window where the player watches videos for rewards, and the button that opens it. The
 * first three rows share one RewardedStore, which holds the number of videos each unlock needs.
 * The coin and next-level rows each carry their own offer component, which is given an object and
 * a method name to message. Every WATCH button calls straight into its component. The window's
 * root is returned hidden, and the open and close buttons switch it on and off.
 */
#include "content/store_offers.h"

#include <string>

#include "content/frontend_widgets.h"
#include "core/save_data.h"
#include "platform/engine/game_object.h"
#include "platform/engine/message_receiver.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "services/coins_reward_offerwall.h"
#include "services/rewarded_store.h"
#include "services/special_reward_offer_wall.h"

namespace orin::content {

namespace {
// The two parts of a row that the caller still has to fill or connect. The pointers own nothing;
// the row's object stays in the panel.
struct Row {
    Text* status;
    Button* watch;
};
// The y is the row's centre below the panel's top. Callers step by 88 (-140, -228, -316 and so
// on), which leaves 10 between rows 78 high. Within a row the title and status are 300 wide and
// centred at 238, so both start at 88, clear of the icon that ends at 68.
Row OfferRow(GameObject* panel, const std::string& name, const std::string& title, SpritePtr icon, Color color, float y) {
    Image* row = ui::CreatePanel(panel, name, Palette::navyLight, {700, 78}, 16);
    ui::Place(row->gameObject(), {0.5f, 1}, {0, y}, {700, 78});
    Image* ic = ui::CreateImage(row->gameObject(), "Icon", std::move(icon), color, {48, 48});
    ui::Place(ic->gameObject(), {0, 0.5f}, {44, 0}, {48, 48});
    ic->raycastTarget = false;
    Text* t = ui::CreateText(row->gameObject(), "Title", title, 26, Color::White(), TextAnchor::MiddleLeft,
                             FontStyle::Bold, {300, 36});
    ui::Place(t->gameObject(), {0, 0.5f}, {238, 12}, {300, 36});
    t->raycastTarget = false;
    Text* status = ui::CreateText(row->gameObject(), "Status", "", 20, Palette::muted, TextAnchor::MiddleLeft,
                                  FontStyle::Normal, {300, 28});
    ui::Place(status->gameObject(), {0, 0.5f}, {238, -18}, {300, 28});
    status->raycastTarget = false;
    Button* watch = ui::CreateButton(row->gameObject(), "WatchButton", "WATCH", Palette::green, {170, 58});
    ui::Place(watch->gameObject(), {1, 0.5f}, {-100, 0}, {170, 58});
    return {status, watch};
}
}  // namespace

GameObject* BuildStoreOffers(GameObject* canvas, GameObject* levelSelection, Text* coins) {
    Button* open = ui::CreateButton(canvas, "OffersButton", "FREE STUFF", Palette::pink, {220, 60});
    ui::Place(open->gameObject(), {0, 1}, {124, -22}, {220, 60}, {0, 1});  // above the message line
    Image* panel = BuildModal(canvas, "OffersPanel", {780, 560}, "WATCH & UNLOCK", Palette::pink);
    GameObject* root = panel->gameObject()->parentObject();
    GameObject* p = panel->gameObject();

    // A bare holder without any graphic: the store serves three rows, so it sits on the panel and
    // not on one of them.
    GameObject* host = ui::CreateObject(p, "RewardedStore", {1, 1});
    auto* store = host->AddComponent<RewardedStore>();
    Row levels = OfferRow(p, "AllLevels", "All levels", Sprites::Lock(), Palette::orange, -140);
    Row cars = OfferRow(p, "AllCars", "All cars", Sprites::SteeringWheel(), Palette::blue, -228);
    Row all = OfferRow(p, "Everything", "Everything, no ads", Sprites::Star(), Palette::yellow, -316);
    store->UI.unlockAllLevelsText = levels.status;
    store->UI.unlockAllLevelsBtn = levels.watch;
    store->UI.unlockAllPlayersText = cars.status;
    store->UI.unlockAllPlayersBtn = cars.watch;
    store->UI.unlockEverytingText = all.status;
    store->UI.unlockEverytingBtn = all.watch;
    // The counts are read once, while the window is being built. With 2 videos seen and a target
    // of 5 the row reads "Watch AD 2/5". The target comes from the store component, so the text
    // follows a change of that number.
    levels.status->text = "Watch AD " + std::to_string(StoreData::unlockLevelsAdCount()) + "/" + std::to_string(store->adCountForLevels);
    cars.status->text = "Watch AD " + std::to_string(StoreData::unlockPlayersAdCount()) + "/" + std::to_string(store->adCountForPlayers);
    all.status->text = "Watch AD " + std::to_string(StoreData::unlockEverythingAdCount()) + "/" +
                       std::to_string(store->adCountForUnlockEverything);
    // One notice serves both the store and the coin offer, so either of them can change what the
    // other shows. It starts hidden.
    Text* notice = ui::CreateText(p, "AdNotAvailable", "No video available right now", 22, Palette::yellow,
                                  TextAnchor::MiddleCenter, FontStyle::Bold, {600, 30});
    ui::Place(notice->gameObject(), {0.5f, 0}, {0, 24}, {600, 30});
    notice->gameObject()->SetActive(false);
    store->adNotAvailable = notice->gameObject();
    OnClick(levels.watch, [store] { store->ShowAdForLevels(); });
    OnClick(cars.watch, [store] { store->ShowAdForPlayers(); });
    OnClick(all.watch, [store] { store->ShowAdForUnockEverything(); });

    // One video, 250 coins; the balance on screen follows.
    Row coinRow = OfferRow(p, "FreeCoins", "250 free coins", Sprites::Coin(), Palette::yellow, -404);
    coinRow.status->text = "One video";
    // The button's parent is the row itself, so the offer lives on the row it belongs to.
    auto* coinsOffer = coinRow.watch->gameObject()->parentObject()->AddComponent<CoinsRewardOfferwall>();
    coinsOffer->coinsToGive = 250;
    coinsOffer->watchAdButton = coinRow.watch;
    coinsOffer->infoText = notice;
    // The balance label is optional. With a null coins pointer no receiver is added and the
    // offer's message target is left unset.
    GameObject* coinsLabel = coins ? coins->gameObject() : nullptr;
    if (coinsLabel) {
        auto* receiver = coinsLabel->AddComponent<MessageReceiver>();
        Ref<Text> label(coins);
        // The message carries no amount: the label reads the saved balance when it arrives. The
        // coins must therefore be saved before it is sent; with 500 in the save, 250 more shows as
        // 750 only if the save already holds 750.
        receiver->On("RefreshCoins", [label] {
            if (label) label->text = std::to_string(SaveData::Instance().Coins);
        });
        coinsOffer->objectToSendMessage = coinsLabel;
        // This must match the name registered on the receiver above letter for letter, since
        // nothing checks the two strings at build time.
        coinsOffer->messageMethodName = "RefreshCoins";
    }
    OnClick(coinRow.watch, [coinsOffer] { coinsOffer->ShowRewardedVideo(); });

    // One video, the next level of this mode.
    Row nextRow = OfferRow(p, "NextLevel", "Open the next level", Sprites::Arrow(), Palette::green, -492);
    nextRow.status->text = "One video";
    auto* special = nextRow.watch->gameObject()->parentObject()->AddComponent<SpecialRewardOfferWall>();
    special->watchAdButton = nextRow.watch;
    // Unlike the coin label, this object gets no receiver here, so levelSelection must itself
    // answer to "UnlockNextLevel". Renaming that method means changing the string too.
    special->objectToSendMessage = levelSelection;
    special->messageMethodName = "UnlockNextLevel";
    OnClick(nextRow.watch, [special] { special->ShowRewardedVideo(); });

    Button* close = ui::CreateIconButton(p, "CloseButton", Sprites::Cross(), Palette::red, 64);
    ui::Place(close->gameObject(), {1, 1}, {-18, -18}, {64, 64}, {1, 1});
    // The notice is hidden along with the window; otherwise an old "no video" line would still be
    // there at the next opening.
    OnClick(close, [root, notice] {
        notice->gameObject()->SetActive(false);
        root->SetActive(false);
    });
    OnClick(open, [root] { root->SetActive(true); });
    // Hidden last, once all rows and handlers are in place. Opening it later only activates the
    // root and rebuilds nothing.
    root->SetActive(false);
    return root;
}

}  // namespace orin::content
