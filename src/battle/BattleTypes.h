#pragma once
// The small enums every battle part shares. Their numbers are part of the data files and the stored
// progress, so they are spelled out.

enum PLAYER_TYPE { Soldier_1 = 0, Soldier_2 = 1, Soldier_3 = 2, Canon = 3, CanonAirplane = 4, Rocket = 5 };

enum LEVEL { Level_1 = 0, Level_2 = 1, Level_3 = 2, Level_4 = 3, Level_5 = 4, Level_6 = 5, Level_7 = 6 };

enum ENEMY_TYPE {
    AirPlane_1 = 0, AirPlane_2 = 1, AirPlane_3 = 2, AirPlane_4 = 3,
    Car_1 = 4, Car_2 = 5, Car_3 = 6, Car_4 = 7,
    Soldier = 8,
    Tank_1 = 9, Tank_2 = 10, Tank_3 = 11, Tank_4 = 12, Tank_5 = 13
};

enum ROAD { Road_1 = 0, Road_2 = 1, Road_3 = 2, Road_4 = 3, Road_Air = 4 };

enum EXTRA { Normal = 0, BringSoldier = 1 };

enum GAME_STATUS { Loading = 0, WaittingUser = 1, Playing = 2, Pausing = 3, Winning = 4, Losing = 5 };
