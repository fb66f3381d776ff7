#pragma once
// The editions the game was published as. Each has its own record of links and identifiers.
enum PLATFORM_MANAGER : int {
    ANDROID_Vostrel = 0,
    ANDROID_Vostrel2 = 1,
    ANDROID_Pellork = 2,
    ANDROID_Tarnwick = 3,
    IOS_Vostrel = 4,
    iOS_Ombrisk_2018 = 5,
};
