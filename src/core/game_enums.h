#pragma once
// The game-wide enumerations. Their value names are used as text: scene names (`Scenes`),
// saved mode names (`GameMode`), and the race settings handed from level selection to the race
// (`RaceType`, `AiDifficulty`). See enum_text.h for the conversions.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "core/enum_text.h"

namespace orin {

enum class GameMode : int {
    FREE = 0,
    CAREER = 1,
    GT_STUNTS = 2,
    MOUNTAIN_CLIMB = 3,
    TIME_TRIAL = 4,
    MULTIPLAYER = 5,
    ENDLESS = 6,
    RACING = 7,
    PARKING = 8,
    PARKING_JAM = 9,  // no screen or controller selects it
    DrawLine = 10,
    BONUS = 11,
    LobbyMode = 12,
};

// Value names are the names of the scenes the game loads. The lobby scene "Freemode" is loaded
// by its literal name and has no value here.
enum class Scenes : int {
    SplashScreen = 0,
    MainMenu = 1,
    LevelSelection = 2,
    PlayerSelection = 3,
    GamePlay = 4,
    EndLess = 5,
    GamePlay_GT = 6,
    GamePlay_MountainClimb = 7,
    GamePlay_Multiplayer = 8,
    MyGamePlay = 9,
    MyParkingMode = 10,
    DrawLine = 11,
};

// There is no value 0.
enum class EnvironmentEnum : int { SUNNY = 1, NIGHT = 2, MOUNTAINS = 3, CITY = 4, DESSERT = 5 };

enum class RaceType : int {
    Circuit = 0,
    LapKnockout = 1,
    TimeTrial = 2,
    SpeedTrap = 3,
    Checkpoints = 4,
    Elimination = 5,
    Drift = 6,
};

// "Meduim" is spelled so: the name travels as text between screens.
enum class AiDifficulty : int { Custom = 0, Easy = 1, Meduim = 2, Hard = 3 };

template <> struct EnumNames<GameMode> {
    static constexpr std::array<std::pair<GameMode, std::string_view>, 13> items{{
        {GameMode::FREE, "FREE"},
        {GameMode::CAREER, "CAREER"},
        {GameMode::GT_STUNTS, "GT_STUNTS"},
        {GameMode::MOUNTAIN_CLIMB, "MOUNTAIN_CLIMB"},
        {GameMode::TIME_TRIAL, "TIME_TRIAL"},
        {GameMode::MULTIPLAYER, "MULTIPLAYER"},
        {GameMode::ENDLESS, "ENDLESS"},
        {GameMode::RACING, "RACING"},
        {GameMode::PARKING, "PARKING"},
        {GameMode::PARKING_JAM, "PARKING_JAM"},
        {GameMode::DrawLine, "DrawLine"},
        {GameMode::BONUS, "BONUS"},
        {GameMode::LobbyMode, "LobbyMode"},
    }};
};

template <> struct EnumNames<Scenes> {
    static constexpr std::array<std::pair<Scenes, std::string_view>, 12> items{{
        {Scenes::SplashScreen, "SplashScreen"},
        {Scenes::MainMenu, "MainMenu"},
        {Scenes::LevelSelection, "LevelSelection"},
        {Scenes::PlayerSelection, "PlayerSelection"},
        {Scenes::GamePlay, "GamePlay"},
        {Scenes::EndLess, "EndLess"},
        {Scenes::GamePlay_GT, "GamePlay_GT"},
        {Scenes::GamePlay_MountainClimb, "GamePlay_MountainClimb"},
        {Scenes::GamePlay_Multiplayer, "GamePlay_Multiplayer"},
        {Scenes::MyGamePlay, "MyGamePlay"},
        {Scenes::MyParkingMode, "MyParkingMode"},
        {Scenes::DrawLine, "DrawLine"},
    }};
};

template <> struct EnumNames<EnvironmentEnum> {
    static constexpr std::array<std::pair<EnvironmentEnum, std::string_view>, 5> items{{
        {EnvironmentEnum::SUNNY, "SUNNY"},
        {EnvironmentEnum::NIGHT, "NIGHT"},
        {EnvironmentEnum::MOUNTAINS, "MOUNTAINS"},
        {EnvironmentEnum::CITY, "CITY"},
        {EnvironmentEnum::DESSERT, "DESSERT"},
    }};
};

template <> struct EnumNames<RaceType> {
    static constexpr std::array<std::pair<RaceType, std::string_view>, 7> items{{
        {RaceType::Circuit, "Circuit"},
        {RaceType::LapKnockout, "LapKnockout"},
        {RaceType::TimeTrial, "TimeTrial"},
        {RaceType::SpeedTrap, "SpeedTrap"},
        {RaceType::Checkpoints, "Checkpoints"},
        {RaceType::Elimination, "Elimination"},
        {RaceType::Drift, "Drift"},
    }};
};

template <> struct EnumNames<AiDifficulty> {
    static constexpr std::array<std::pair<AiDifficulty, std::string_view>, 4> items{{
        {AiDifficulty::Custom, "Custom"},
        {AiDifficulty::Easy, "Easy"},
        {AiDifficulty::Meduim, "Meduim"},
        {AiDifficulty::Hard, "Hard"},
    }};
};

// The name of the scene a `Scenes` value stands for.
inline std::string SceneName(Scenes s) { return ToString(s); }

}  // namespace orin
