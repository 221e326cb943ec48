/*
 * Implements the shared helpers: a depth-first child search, a once-a-second countdown, timed
 * fades for messages and panels, sprite and PNG handling, and the operations that grant content.
 * The fades and the countdown outlive the call that starts them, so they hold Ref handles to the
 * label or panel and test them before each use. The unlock operations change the one SaveData
 * record in memory, write it through Orin_SaveLoad and record the grant in Prefs. In these
 * operations the record has to be changed before SaveProgress, since that call writes whatever the
 * record holds at that moment.
 */
#include "core/helper.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/game_manager.h"
#include "core/mode_unlock_listener.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "platform/engine/files.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/render/texture.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "services/orin_ads_manager.h"

namespace orin {

// Grants are stored under these texts, so changing one would leave a grant recorded under the old
// text unread.
const std::string Helper::UnlockAllLevels_str = "UnlockAllLevels";
const std::string Helper::UnlockAllPlayer_str = "UnlockAllPlayers";
const std::string Helper::UnlockAllEverything_str = "UnlockEverything";
const std::string Helper::UnlockedAllModes_str = "UnlockedAllModes";

namespace {
GameObject* FindDepthFirst(GameObject* node, const std::string& name) {
    if (node->name == name) return node;
    // Each child's whole subtree is searched before the next sibling, so a deep match under the
    // first child wins over a direct second child of that name.
    for (Transform* child : node->transform().children())
        if (GameObject* hit = FindDepthFirst(child->gameObject(), name)) return hit;
    return nullptr;
}

Routine CountdownRoutine(double remainingSeconds, std::string format, std::function<void(const std::string&)> show,
                         std::function<void()> onEnd) {
    for (;;) {
        // The fraction is cut off, so 0.9 s left already counts as run out and the end callback
        // comes without a further wait.
        if (std::trunc(remainingSeconds) <= 0) {
            if (onEnd) onEnd();
            co_return;
        }
        // One second is taken off before showing: with 50 s left the first text is 0:0:49, 0:0:0
        // appears after 49 s, and the end comes after 50 s.
        remainingSeconds -= 1.0;
        auto total = static_cast<long long>(std::trunc(remainingSeconds));
        // Parts are not padded with zeros: 3725 s shows as 1:2:5. Whole days drop out, so 90000 s
        // (25 hours) shows as 1:0:0.
        long long hours = total / 3600 % 24;  // the hours of the day part, without whole days
        long long minutes = total / 60 % 60;
        long long seconds = total % 60;
        if (show)
            show(Helper::FormatOne(format, std::to_string(hours) + ":" + std::to_string(minutes) + ":" +
                                               std::to_string(seconds)));
        co_await Wait::RealSeconds(1.0);
    }
}

// Uses the mode totals as they stand at the call, and level selection may have replaced them with
// its playable counts. With a total of 20, a counter of 3 becomes 20 and one of 25 stays.
void UnlockAllLevelCounters(SaveData& d) {
    // Raised to the mode totals; a counter is never lowered.
    auto raise = [](int& counter, int total) { counter = std::max(counter, total); };
    raise(d.CareerModeLevel, GameManager::totalCareerLevelsCount);
    raise(d.MultiplayerModeLevel, GameManager::totalMutiplayerLevelsCount);
    raise(d.GtStuntsModeLevel, GameManager::totalGtStuntLevelsCount);
    raise(d.MountainClimbModeLevel, GameManager::totalMountainClimbLevelsCount);
    raise(d.RacingModeLevel, GameManager::totalRacingLevelsCount);
    raise(d.ParkingModeLevel, GameManager::totalParkingLevelsCount);
    raise(d.drawLineLevel, GameManager::totalDrawlineLevelCount);
    for (auto& t : d.careerTracksInfo) t.isLocked = false;
}

void RefreshOpenModeSelection() {
    // Without such a screen in the scene nothing is redrawn, and the unlock itself does not depend
    // on it.
    if (auto* screen = GameObject::FindObjectOfType<ModeUnlockListener>()) screen->UpdateUIOnModesUnlocking();
}
}  // namespace

GameObject* Helper::FindChildByName(GameObject* parent, const std::string& name) {
    return parent ? FindDepthFirst(parent, name) : nullptr;
}

std::string Helper::FormatOne(const std::string& format, const std::string& arg) {
    std::string out;
    out.reserve(format.size() + arg.size());
    for (size_t i = 0; i < format.size(); ++i) {
        // The placeholder is tested before the doubled braces. Inserted text is not scanned again,
        // and a lone brace is copied as it is. "{{0}}" gives "{0}", because its first three
        // characters are "{{0", not the placeholder.
        if (format.compare(i, 3, "{0}") == 0) {
            out += arg;
            i += 2;
        } else if (format.compare(i, 2, "{{") == 0 || format.compare(i, 2, "}}") == 0) {
            out += format[i];
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

void Helper::ShowMessage(Text* messageUi, const std::string& msg, Color textClr, float stayDuration) {
    if (!messageUi) return;
    // Ends the fades of an earlier message first, so that its pending fade-out does not work
    // against the new text.
    Tweens::Kill(messageUi);
    messageUi->text = msg;
    messageUi->gameObject()->SetActive(true);
    messageUi->color = textClr.WithAlpha(0.0f);
    // The label may be destroyed while a fade runs, so both callbacks test this handle instead of
    // using the raw pointer. With a stay of 2 s the label is hidden about 2.6 s after the call.
    Ref<Text> label(messageUi);
    Tweens::Fade(messageUi, 1.0f, 0.3f)->SetRealTime()->OnComplete([label, stayDuration] {
        if (!label) return;
        Tweens::Fade(label.get(), 0.0f, 0.3f)->SetRealTime()->SetDelay(stayDuration)->OnComplete([label] {
            if (label) label->gameObject()->SetActive(false);
        });
    });
}

void Helper::ShowInAppSuccess(Image* successPanel, float stayDuration) {
    if (!successPanel) return;
    Tweens::Kill(successPanel);
    successPanel->gameObject()->SetActive(true);
    Ref<Image> panel(successPanel);
    Tweens::Fade(successPanel, 1.0f, 0.3f)->SetRealTime()->OnComplete([panel, stayDuration] {
        if (!panel) return;
        Tweens::Fade(panel.get(), 0.0f, 0.3f)->SetRealTime()->SetDelay(stayDuration)->OnComplete([panel] {
            if (panel) panel->gameObject()->SetActive(false);
        });
    });
}

void Helper::StartRealtimeCountdown(Component* host, DateTime countdownStartTime,
                                    float totalCountdownDurationInMinutes, const std::string& stringToConcat,
                                    Text* countdownUi, std::function<void()> onCountdownEnd) {
    // The end callback does not depend on the label: if the label goes while the host stays, the
    // countdown runs on and still calls it.
    Ref<Text> label(countdownUi);
    StartRealtimeCountdown(
        host, countdownStartTime, totalCountdownDurationInMinutes, stringToConcat,
        [label](const std::string& s) {
            if (label) label->text = s;
        },
        std::move(onCountdownEnd));
}

std::shared_ptr<Texture> Helper::TextureFromSprite(const std::shared_ptr<const Sprite>& sprite) {
    if (!sprite || !sprite->texture) return nullptr;
    const Texture& src = *sprite->texture;
    int w = static_cast<int>(sprite->rect.w), h = static_cast<int>(sprite->rect.h);
    // This hands out the sprite's own texture, not a copy, so writing to the result would change
    // the picture for its other users too.
    if (w == src.width()) return sprite->texture;
    int x0 = static_cast<int>(sprite->rect.x), y0 = static_cast<int>(sprite->rect.y);
    // A rectangle with no width or height still gives a texture of at least 1 by 1.
    auto out = std::make_shared<Texture>(std::max(1, w), std::max(1, h));
    // Rows are copied from the sprite's rectangle; anything outside the source stays white.
    for (int y = 0; y < out->height(); ++y) {
        int sy = y0 + y;
        if (sy < 0 || sy >= src.height()) continue;
        for (int x = 0; x < out->width(); ++x) {
            int sx = x0 + x;
            if (sx < 0 || sx >= src.width()) continue;
            // Pixels are four bytes each, stored row by row: in a source 256 wide, column 3 of row
            // 2 starts at byte (2 * 256 + 3) * 4 = 2060.
            const uint8_t* p = &src.pixels()[(static_cast<size_t>(sy) * static_cast<size_t>(src.width()) + sx) * 4];
            std::copy(p, p + 4, &out->pixels()[(static_cast<size_t>(y) * static_cast<size_t>(out->width()) + x) * 4]);
        }
    }
    out->Apply();
    return out;
}

void Helper::StartRealtimeCountdown(Component* host, DateTime countdownStartTime,
                                    float totalCountdownDurationInMinutes, const std::string& stringToConcat,
                                    std::function<void(const std::string&)> showText,
                                    std::function<void()> onCountdownEnd) {
    // Without a host nothing starts, and the end callback is not called either.
    if (!host) return;
    // A fraction of a minute is dropped: 2.9 becomes 2 minutes, or 120 s. If the start was 30 s
    // ago, 90 s remain.
    double wholeMinutes = std::trunc(static_cast<double>(totalCountdownDurationInMinutes));
    double remaining = wholeMinutes * 60.0 - DateTime::Now().SecondsSince(countdownStartTime);
    host->StartCoroutine(CountdownRoutine(remaining, stringToConcat, std::move(showText), std::move(onCountdownEnd)),
                         "RealtimeCountdown");
}

// The parameters are taken by value because the routine keeps them in its own frame and may run
// after the caller's variables are gone. Success or failure is told only through the log.
Routine Helper::SaveTextureToFile(std::shared_ptr<Texture> texture, std::string path, std::string filename) {
    std::filesystem::path dir(path);
    auto full = dir / filename;
    if (!texture) {
        Log::Error("No picture to save to " + full.string());
    } else if (!files::EnsureDirectory(dir) || !texture->SavePNG(full)) {
        Log::Error("Could not save the picture " + full.string());
    } else {
        Log::Info("<color=orange>Texture Saved Successfully!</color>  " + full.string());
    }
    co_await Wait::NextFrame();
}

std::shared_ptr<Texture> Helper::LoadTexture(const std::string& path, const std::string& filename) {
    auto full = std::filesystem::path(path) / filename;
    std::error_code ec;
    // With the error code this test does not throw: a missing file, a folder or a path that cannot
    // be examined all give nullptr.
    if (!std::filesystem::is_regular_file(full, ec)) return nullptr;
    return Texture::LoadPNG(full);
}

void Helper::RemoveAds() {
    // Set before saving so the file carries it. The ads are removed for this run even if the save
    // fails, as its result is not checked.
    SaveData::Instance().RemoveAds = true;
    Orin_SaveLoad::SaveProgress();
    Orin_AdsManager::RemoveAdvertisements();
}

void Helper::UnlockAllLevels() {
    UnlockAllLevelCounters(SaveData::Instance());
    // Set before the redraw, because mode selection reads this key to decide what is open.
    Prefs::SetInt(UnlockedAllModes_str, 1);
    RefreshOpenModeSelection();
    Orin_SaveLoad::SaveProgress();
    Prefs::SetInt(UnlockAllLevels_str, 1);
    Prefs::Save();
}

void Helper::UnlockAllPlayers(bool saveProgressNow) {
    auto& d = SaveData::Instance();
    d.unlockPlayersOnInit = true;
    // Only the entries now in the list are opened here; the flag above is saved with the record.
    for (auto& p : d.players) p.Locked = false;
    // A caller passing false must save the record itself, or the change stays in memory only. The
    // preference is written in both cases.
    if (saveProgressNow) Orin_SaveLoad::SaveProgress();
    Prefs::SetInt(UnlockAllPlayer_str, 1);
    Prefs::Save();
}

void Helper::UnlockEverything() {
    auto& d = SaveData::Instance();
    UnlockAllLevelCounters(d);
    // Passes false so that the save file is written once, below, after the ads flag is set too.
    UnlockAllPlayers(false);
    Prefs::SetInt(UnlockedAllModes_str, 1);
    RefreshOpenModeSelection();
    d.RemoveAds = true;
    Orin_AdsManager::RemoveAdvertisements();
    Orin_SaveLoad::SaveProgress();
    Prefs::SetInt(UnlockAllEverything_str, 1);
    Prefs::Save();
}

}  // namespace orin
