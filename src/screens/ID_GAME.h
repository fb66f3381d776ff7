#pragma once
// One edition's settings. Only the like link is read by the game; the rest travels with the
// edition for its store pages and is read by nothing here.
#include <string>
#include <vector>

#include "platform/render/PictureId.h"
#include "screens/PLATFORM_MANAGER.h"

struct ID_GAME {
    std::string NAME_GAME;
    PLATFORM_MANAGER ePlatform = ANDROID_Vostrel;
    std::string strBundleId;
    std::string strLinkMoreGame;
    std::string strLinkLike;
    std::string strFacebook;
    platform::PictureId sprLogoPNG = platform::kNoPicture;
    std::vector<std::string> LIST_IAP_KEY;
    std::string strEmailReport;
    std::string strEmailUser;
    std::string strAdmob_IdPublisher;
    std::string strAdmob_Id_Banner;
    std::string strAdmob_Id_Interstitital;
    std::string strAdmob_Id_VideoReward;
    std::string strOtherAdsId;
};
