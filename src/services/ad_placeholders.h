#pragma once
// The game's remote switches. Each value's name is its remote-configuration key and its
// stored-preference key; RemoteConfigManager holds their values.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "core/enum_text.h"

namespace orin {

enum class AD_Placeholders : int {
    HideAllAds = 0,              // master switch: no ad is requested or shown
    AdmobAppOpen = 1,            // network switches: true = direct network, false = mediation
    CanShowAppOpen = 2,          // category switches
    CanShowAppOpenOnResume = 3,  // drives nothing
    AdmobBanner = 4,
    CanShowBanner = 5,
    AdmobAdaptiveBanner = 6,
    CanShowAdaptiveBanner = 7,
    AdmobInterstitial = 8,
    CanShowInterstitial = 9,
    AdmobRewardedVideo = 10,
    CanShowRewarded = 11,
    CanShowUpdatePanel = 12,
    CurrentVersion = 13,  // int: latest published build number
    UseNoInternetPopup = 14,
    GameAdTime = 15,           // drives nothing
    OpenWorldRateUsTime = 16,  // int: seconds before rate-us opens in free roam
    // 17 and 18 are reserved.
    SettingBtn = 19,  // placement switches of interstitial buttons
    StoreBtn = 20,
    ResetBtn = 21,
    ReplayBtn = 22,
    NextBtn = 23,
    ResumeBtn = 24,
    HomeBtn = 25,
    PauseBtnInter = 26,  // passed by no caller
    ModeNextBtn = 27,
    LevelNextBtn = 28,
    GarageNextBtn = 29,
};

template <> struct EnumNames<AD_Placeholders> {
    static constexpr std::array<std::pair<AD_Placeholders, std::string_view>, 28> items{{
        {AD_Placeholders::HideAllAds, "HideAllAds"},
        {AD_Placeholders::AdmobAppOpen, "AdmobAppOpen"},
        {AD_Placeholders::CanShowAppOpen, "CanShowAppOpen"},
        {AD_Placeholders::CanShowAppOpenOnResume, "CanShowAppOpenOnResume"},
        {AD_Placeholders::AdmobBanner, "AdmobBanner"},
        {AD_Placeholders::CanShowBanner, "CanShowBanner"},
        {AD_Placeholders::AdmobAdaptiveBanner, "AdmobAdaptiveBanner"},
        {AD_Placeholders::CanShowAdaptiveBanner, "CanShowAdaptiveBanner"},
        {AD_Placeholders::AdmobInterstitial, "AdmobInterstitial"},
        {AD_Placeholders::CanShowInterstitial, "CanShowInterstitial"},
        {AD_Placeholders::AdmobRewardedVideo, "AdmobRewardedVideo"},
        {AD_Placeholders::CanShowRewarded, "CanShowRewarded"},
        {AD_Placeholders::CanShowUpdatePanel, "CanShowUpdatePanel"},
        {AD_Placeholders::CurrentVersion, "CurrentVersion"},
        {AD_Placeholders::UseNoInternetPopup, "UseNoInternetPopup"},
        {AD_Placeholders::GameAdTime, "GameAdTime"},
        {AD_Placeholders::OpenWorldRateUsTime, "OpenWorldRateUsTime"},
        {AD_Placeholders::SettingBtn, "SettingBtn"},
        {AD_Placeholders::StoreBtn, "StoreBtn"},
        {AD_Placeholders::ResetBtn, "ResetBtn"},
        {AD_Placeholders::ReplayBtn, "ReplayBtn"},
        {AD_Placeholders::NextBtn, "NextBtn"},
        {AD_Placeholders::ResumeBtn, "ResumeBtn"},
        {AD_Placeholders::HomeBtn, "HomeBtn"},
        {AD_Placeholders::PauseBtnInter, "PauseBtnInter"},
        {AD_Placeholders::ModeNextBtn, "ModeNextBtn"},
        {AD_Placeholders::LevelNextBtn, "LevelNextBtn"},
        {AD_Placeholders::GarageNextBtn, "GarageNextBtn"},
    }};
};

}  // namespace orin
