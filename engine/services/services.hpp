#pragma once
// The outside services, answered by our local implementations:
//   Leaderboard::instance()  sign-in, score posts, the leaderboard overlay
//   Analytics::instance()    dependency check, collection switch, events
//   MobileAds, RewardedVideoAd, the mediated networks   rewarded-video adverts
//   ShareSheet::instance(), openURL()                   the desktop's share sheet and browser
//   ServiceConfig::get()     identifiers and behaviour from assets/config/services.json
// Application::quit() (engine/core/screen.hpp) ends the app.
#include "engine/core/screen.hpp"
#include "engine/services/analytics.hpp"
#include "engine/services/config.hpp"
#include "engine/services/leaderboard.hpp"
#include "engine/services/rewarded_video.hpp"
#include "engine/services/share.hpp"
