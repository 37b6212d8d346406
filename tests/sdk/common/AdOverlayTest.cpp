/*
 * Checks an ad overlay whose time moves only through advance(), so each test decides when the
 * close control appears and when the ad ends. A listener records what the overlay reports, and the
 * viewer policy decides whether the test or the overlay itself closes it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sdk/common/AdOverlay.h"

using namespace hd::sdk;

namespace {

// The callbacks capture this object's address, so it must outlive the overlay and must not be
// moved; the tests declare it first.
struct Heard {
  std::vector<std::string> lines;
  AdOverlay::Listener listener() {
    return {[this] { lines.push_back("ended"); }, [this] { lines.push_back("clicked"); },
            [this](bool watched) { lines.push_back(watched ? "closed watched" : "closed early"); }};
  }
};

AdOverlay::Details details(Viewer viewer, double seconds = 3, double closeAfter = 1) {
  AdOverlay::Details s;
  s.network = "test";
  s.kind = AdOverlay::Kind::Rewarded;
  s.placement = "Default";
  s.seconds = seconds;
  s.closeAfterSeconds = closeAfter;
  s.viewer = viewer;
  return s;
}

TEST(AdOverlayTest, ThePersonUsesTheCountdownAndTheCloseControl) {
  Heard heard;
  AdOverlay ad(details(Viewer::Person), heard.listener());
  EXPECT_EQ(AdOverlay::current(), &ad);
  EXPECT_FALSE(ad.closeAvailable());
  EXPECT_FALSE(ad.close()) << "no close control in the first second";
  ad.advance(1.0);
  EXPECT_DOUBLE_EQ(ad.secondsLeft(), 2.0);
  EXPECT_TRUE(ad.closeAvailable());
  ad.click();
  // This runs well past the 2 s left. The end is reported once and the overlay stays open until
  // close() is called.
  ad.advance(5.0);
  EXPECT_TRUE(ad.watched());
  EXPECT_TRUE(ad.open()) << "a person closes it";
  EXPECT_TRUE(ad.close());
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"clicked", "ended", "closed watched"}));
  EXPECT_EQ(AdOverlay::current(), nullptr);
}

TEST(AdOverlayTest, PoliciesStandInForThePerson) {
  Heard watch, early;
  AdOverlay watcher(details(Viewer::WatchToEnd), watch.listener());
  auto leaver = std::make_unique<AdOverlay>(details(Viewer::CloseEarly), early.listener());
  EXPECT_EQ(AdOverlay::current(), leaver.get()) << "the one opened last is on top";
  // The steps reach 0.9, 1.8, 2.7 and 3.6 s. The leaver can close from 1 s, so it goes on the
  // second step; the watcher passes its 3 s on the fourth.
  for (int i = 0; i < 4; ++i) {
    watcher.advance(0.9);
    leaver->advance(0.9);
  }
  EXPECT_EQ(watch.lines, (std::vector<std::string>{"ended", "closed watched"}));
  EXPECT_EQ(early.lines, std::vector<std::string>{"closed early"}) << "as soon as the control shows";
  leaver.reset();
  EXPECT_EQ(AdOverlay::current(), nullptr);
}

}  // namespace
