#pragma once
// What every simulated ad network can be told: how often it has an ad, how long it
// takes to answer, what it answers when it has none, and how a shown ad plays. Read
// from the settings "<prefix>.<field>" when the network is first used in a world; a
// test driver may change it afterwards.
#include <string>
#include <string_view>

#include "sdk/common/Viewer.h"

namespace hd {
class Settings;
}

namespace hd::sdk {

struct AdNetworkConfig {
  double fillRate = 1;                 // fillRate: chance that a load finds an ad
  bool online = true;                  // online: false fails every load as unreachable
  double loadSeconds = 1;              // loadSeconds: real seconds from a load to its answer
  double rewardedSeconds = 15;         // rewardedSeconds: length of a rewarded video
  double interstitialSeconds = 5;      // interstitialSeconds
  double closeAfterSeconds = 0;        // closeAfterSeconds: when the close control shows
  Viewer viewer = Viewer::WatchToEnd;  // viewer, else "sdk.viewer": person | watch | close-early

  int noFillCode = 1001;  // noFillCode, noFillText: the answer when no ad is found
  std::string noFillText = "No fill";
  int offlineCode = 1002;  // offlineCode, offlineText: the answer while offline
  std::string offlineText = "Network unavailable";
  int notReadyCode = 1003;        // notReadyCode: show with nothing loaded
  int busyCode = 1004;            // busyCode: show while another ad is on screen
  int notInitialisedCode = 1005;  // notInitialisedCode: use before initialisation

  [[nodiscard]] static AdNetworkConfig read(const Settings& from, std::string_view prefix);
};

}  // namespace hd::sdk
