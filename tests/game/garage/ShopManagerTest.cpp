// The garage of the shipped game scene, opened from the home screen as a player would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/Particles.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/PriceButtonLook.h"
#include "game/garage/PlayerDataManager.h"
#include "game/garage/ShopButtonScript.h"
#include "game/garage/ShopManager.h"
#include "support/GameScene.h"

using namespace hd;
using hd::test::GameScene;

namespace {

// Each test gets a newly built scene on level 1. The helpers look things up again on each call, so
// they stay right after a rebuild of the list, the preview or the car.
class GarageTest : public ::testing::Test {
 protected:
  void SetUp() override { g = std::make_unique<GameScene>(1); }

  World& world() { return g->world(); }
  // ASSERT leaves only this helper when the path is missing; the failure is recorded and the test
  // goes on.
  void click(const char* path) {
    Entity* e = world().find(path);
    ASSERT_NE(e, nullptr) << path;
    e->get<Button>()->click();
  }
  // Opens the garage from the home screen; the car buttons start in the next frame.
  void open() {
    click("Canvas/MainPanel/GarageButton");
    g->tw().step();
  }
  // Works before the garage is opened too: the component is made with the scene, although
  // ShopManager::instance stays empty until the panel is first shown.
  ShopManager& shop() { return *world().find("Canvas/GaragePanel")->get<ShopManager>(); }
  // at() throws for an index without a button, so a mistaken test stops here instead of reading
  // past the list.
  Entity& item(int i) { return *shop().itemButtons.at(static_cast<std::size_t>(i)); }
  ShopButtonScript& button(int i) { return *item(i).get<ShopButtonScript>(); }
  void tap(int i) { item(i).get<Button>()->click(); }
  // Goes through the button, so a press while it is disabled does not reach BuyCar.
  void pressSelect() { shop().SelectButton->click(); }
  Image& background(int i) { return *button(i).get<Image>(); }

  // The live record, not a copy: a test's change is seen by the garage but reaches the store only
  // with the next save.
  PlayerData& record() { return PlayerDataManager::Instance(world())->_PlayerData; }
  CarData& car(int i) { return record()._ShopData.Cars.at(static_cast<std::size_t>(i)); }
  std::string stored() { return world().store().getString("PlayerData"); }

  // The children of `parent` that stay after this frame's destroys.
  static std::vector<Entity*> staying(Entity& parent, const char* tag = nullptr) {
    // An object marked for destruction stays in the child list until the frame ends, so a model
    // just replaced would still be counted without the check. A null tag accepts every child.
    std::vector<Entity*> out;
    for (const auto& c : parent.children())
      if (!c->isBeingDestroyed() && (!tag || c->tag == tag)) out.push_back(c.get());
    return out;
  }
  std::string drivenModel() {
    const auto models = staying(g->car().entity(), "Player");
    // A name comes back only when exactly one model is left. Otherwise the text gives the count,
    // such as "(2 models)", which matches no expected name and explains the failure.
    return models.size() == 1 ? models.front()->name : "(" + std::to_string(models.size()) + " models)";
  }
  std::string preview() {
    const auto models = staying(*shop().carContent);
    return models.size() == 1 ? models.front()->name : "(" + std::to_string(models.size()) + " previews)";
  }
  int selectedCount() {
    int n = 0;
    // Each flag adds 1 when set, so 1 means exactly one selected car.
    for (const CarData& c : record()._ShopData.Cars) n += c.IsSelected;
    return n;
  }

  std::unique_ptr<GameScene> g;
};

TEST_F(GarageTest, OpeningBuildsOneButtonPerCarInOrderWithTheDrivenCarOnView) {
  EXPECT_FALSE(ShopManager::instance(world())) << "a garage never shown is not created yet";
  // Set before the garage exists, so the label must pick the balance up on opening.
  GameManager::of(world()).Coins = 120;
  open();
  ASSERT_EQ(ShopManager::instance(world()).get(), &shop());
  ASSERT_EQ(shop().itemButtons.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(button(i).index, i);
    EXPECT_EQ(button(i).displayImage->sprite->name, "Car" + std::to_string(i));
    EXPECT_EQ(shop().itemButtons[static_cast<std::size_t>(i)]->parent(), shop().Content.get());
  }
  EXPECT_EQ(shop().selectionIndex, 0);
  EXPECT_EQ(preview(), "CarPreview0");
  EXPECT_EQ(shop().AvailableCoinsText->text, "<sprite name=Coin> 120");
  EXPECT_EQ(shop().RequirementText->text, "Selected");
  EXPECT_FALSE(shop().SelectButton->interactable);
  EXPECT_FALSE(g->world().input().multiTouch()) << "the car buttons switch multi-touch off";
}

TEST_F(GarageTest, ShowingAgainKeepsTheListAndTheCarOnViewAndRefreshesTheBalance) {
  open();
  tap(2);
  // Kept for its address, to tell the same button from a new one built in its place.
  const Entity* firstButton = shop().itemButtons[0].get();
  click("Canvas/GaragePanel/BackButton");
  g->tw().step();
  EXPECT_TRUE(world().find("Canvas/MainPanel")->activeSelf());
  // Written past the coin setter, so only the garage's own refresh can show it.
  world().store().setInt("Coins", 90);
  open();
  EXPECT_EQ(shop().itemButtons.size(), 8u);
  EXPECT_EQ(shop().itemButtons[0].get(), firstButton);
  // The driven car is still 0; the garage comes back to the car last looked at.
  EXPECT_EQ(shop().selectionIndex, 2);
  EXPECT_EQ(preview(), "CarPreview2");
  EXPECT_EQ(shop().AvailableCoinsText->text, "<sprite name=Coin> 90");
}

TEST_F(GarageTest, BuyingWithExactlyThePriceLeavesNothingAndDrivesTheCarAtOnce) {
  open();
  // Exactly the price, the edge of what is enough. The number comes from the catalogue, so the
  // test holds when prices change.
  GameManager::of(world()).Coins = car(1).Price;
  tap(1);
  EXPECT_EQ(shop().RequirementText->text, "<sprite name=Coin> " + std::to_string(car(1).Price));
  EXPECT_TRUE(shop().SelectButton->interactable);
  pressSelect();
  EXPECT_EQ(GameManager::of(world()).Coins, 0);
  EXPECT_EQ(shop().AvailableCoinsText->text, "<sprite name=Coin> 0");
  // Spending goes through the same setter that feeds the home screen's label, so both labels drop
  // together.
  EXPECT_EQ(g->flow().cointxt->text, "0");
  EXPECT_TRUE(car(1).IsUnlocked);
  EXPECT_EQ(record().CurrentPlayerIndex, 1);
  EXPECT_EQ(shop().RequirementText->text, "Selected");
  EXPECT_FALSE(shop().SelectButton->interactable);
  // No frame has passed since the press: the old model is marked for destruction but still a
  // child, and drivenModel leaves it out.
  EXPECT_EQ(drivenModel(), "CarModel1");
  EXPECT_TRUE(shop().buyParticles->isAlive());
  EXPECT_EQ(stored(), toJsonText(record())) << "the purchase is saved";
  g->tw().step();
  EXPECT_EQ(drivenModel(), "CarModel1") << "the old model is gone at the end of the frame";
}

TEST_F(GarageTest, OneCoinShortShowsTheToastAndChangesNothing) {
  open();
  GameManager::of(world()).Coins = car(1).Price - 1;
  tap(1);
  // Both snapshots are taken after the tap, because looking at another car saves by itself and
  // would otherwise count as a change made by the failed purchase.
  const std::string before = stored();
  const PlayerData live = record();
  pressSelect();
  EXPECT_EQ(g->flow().toastView->entity().findInChildren<Label>(true)->text, "Insufficient Coins!");
  // The toast is still fully visible at 2.5 seconds and gone at 2.85, so the fade out takes no
  // more than 0.35.
  g->tw().stepSeconds(2.5);
  EXPECT_NEAR(g->flow().toastView->alpha, 1.0f, 1e-3) << "shown for 2.5 seconds";
  g->tw().stepSeconds(0.35);
  EXPECT_NEAR(g->flow().toastView->alpha, 0.0f, 1e-3);
  EXPECT_EQ(GameManager::of(world()).Coins, car(1).Price - 1);
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(record(), live);
  EXPECT_EQ(drivenModel(), "CarModel0");
  EXPECT_FALSE(shop().buyParticles->isAlive());
  EXPECT_TRUE(shop().SelectButton->interactable) << "the player may try again";
}

// A locked car shows its lock and price on its button, an owned one neither; the buy
// button looks disabled while the car on view is too dear, and pressing it still says so.
TEST_F(GarageTest, LockedCarsShowALockAndPriceAndTheBuyButtonGreysWhenShort) {
  open();
  g->tw().step();
  const auto lockOf = [&](int i) { return item(i).findChild("Lock")->activeSelf(); };
  const auto priceOf = [&](int i) {
    Entity* p = item(i).findChild("Price");
    // A hidden label counts as empty whatever text it still holds, since only what the player sees
    // matters.
    return p->activeSelf() ? p->get<Label>()->text : std::string();
  };
  EXPECT_FALSE(lockOf(0));
  EXPECT_EQ(priceOf(0), "");
  EXPECT_TRUE(lockOf(1));
  EXPECT_EQ(priceOf(1), "<sprite name=Coin> " + std::to_string(car(1).Price));
  Image& buy = *shop().SelectButton->get<Image>();
  // A copy of the colour while the owned car is on view; buy refers to the live image, whose
  // colour changes below.
  const Color normal = buy.color;

  GameManager::of(world()).Coins = car(1).Price - 1;
  tap(1);
  g->tw().step();
  EXPECT_NE(buy.color, normal) << "one coin short";
  // Greying changes only the colour. The button stays interactable, so the press gets through and
  // brings up the toast.
  pressSelect();
  EXPECT_EQ(g->flow().toastView->entity().findInChildren<Label>(true)->text, "Insufficient Coins!");

  GameManager::of(world()).Coins = car(1).Price;
  g->tw().step();
  EXPECT_EQ(buy.color, normal) << "enough now";
  pressSelect();
  g->tw().step();
  EXPECT_FALSE(lockOf(1)) << "bought: the lock goes at once";
  EXPECT_EQ(priceOf(1), "");
  EXPECT_EQ(buy.color, normal);
}

// The buy button's look follows the car on view and the balance at once, with no
// frame stepped in between.
TEST_F(GarageTest, TheBuyButtonFollowsTheCarOnViewAndTheBalanceAtOnce) {
  // With no coins every locked car is too dear, so each tap alone decides the look.
  GameManager::of(world()).Coins = 0;
  open();
  Image& buy = *shop().SelectButton->get<Image>();
  const Color normal = buy.color;
  const Color greyed = shop().SelectButton->get<PriceButtonLook>()->disabledColor;
  EXPECT_EQ(buy.color, normal) << "the driven car is owned";
  tap(1);
  EXPECT_EQ(buy.color, greyed);
  tap(0);
  EXPECT_EQ(buy.color, normal) << "an owned car costs nothing";
  tap(2);
  // The car is already on view when the balance changes, so the look has to react to the coins,
  // not only to a tap.
  GameManager::of(world()).Coins = car(2).Price;
  EXPECT_EQ(buy.color, normal);
  pressSelect();
  EXPECT_EQ(GameManager::of(world()).Coins, 0);
  EXPECT_EQ(buy.color, normal) << "bought with the last coin: owned now";
}

TEST_F(GarageTest, OnlyATapOnAnotherCarSaves) {
  open();
  g->tw().step();
  // A change through a button's property reaches the live record but not the store.
  button(4).setPrice(777);
  EXPECT_EQ(car(4).Price, 777);
  // 777 serves as a marker: once it turns up in the stored text, a save has happened.
  ASSERT_EQ(stored().find("777"), std::string::npos);

  // The preview's address is kept, since an equal one built anew would have the same name.
  const Entity* onView = staying(*shop().carContent).front();
  tap(0);
  EXPECT_EQ(stored().find("777"), std::string::npos) << "a tap on the car on view saves nothing";
  EXPECT_EQ(staying(*shop().carContent).front(), onView) << "and keeps its preview";
  EXPECT_FALSE(onView->isBeingDestroyed());

  tap(3);
  // The save covers the whole record, so a tap on car 3 carries the changed price of car 4 with
  // it.
  EXPECT_NE(stored().find("777"), std::string::npos) << "a tap on another car saves the record";
  EXPECT_EQ(preview(), "CarPreview3");
  EXPECT_EQ(drivenModel(), "CarModel0") << "looking is not choosing";
  EXPECT_EQ(record().CurrentPlayerIndex, 0);
}

TEST_F(GarageTest, TheLabelAndButtonTellWhatTheSelectButtonWouldDo) {
  // Unlocked in the live record before opening, which gives the three cases at once: car 2 owned
  // but not driven, car 5 locked, car 0 driven.
  car(2).IsUnlocked = true;
  open();
  tap(2);
  EXPECT_EQ(shop().RequirementText->text, "Select");
  EXPECT_TRUE(shop().SelectButton->interactable);
  tap(5);
  EXPECT_EQ(shop().RequirementText->text, "<sprite name=Coin> " + std::to_string(car(5).Price));
  EXPECT_TRUE(shop().SelectButton->interactable);
  tap(0);
  EXPECT_EQ(shop().RequirementText->text, "Selected");
  EXPECT_FALSE(shop().SelectButton->interactable);
}

TEST_F(GarageTest, ChoosingAnOwnedCarRebuildsThePlayersCarWithoutParticles) {
  car(2).IsUnlocked = true;
  // Too few coins for a purchase and unchanged afterwards, so choosing an owned car costs nothing.
  GameManager::of(world()).Coins = 5;
  open();
  tap(2);
  pressSelect();
  EXPECT_EQ(record().CurrentPlayerIndex, 2);
  EXPECT_EQ(drivenModel(), "CarModel2");
  EXPECT_EQ(GameManager::of(world()).Coins, 5);
  EXPECT_FALSE(shop().buyParticles->isAlive());
  EXPECT_EQ(shop().RequirementText->text, "Selected");
  EXPECT_EQ(stored(), toJsonText(record()));
}

TEST_F(GarageTest, TheSelectButtonDoesNothingWhileTheDrivenCarIsOnView) {
  open();
  button(3).setPrice(777);  // unsaved: a save would show
  // The model has to survive: rebuilding the car would mark it for destruction.
  Entity* model = staying(g->car().entity(), "Player").front();
  shop().BuyCar();  // called directly: the disabled button would not even get here
  EXPECT_EQ(stored().find("777"), std::string::npos);
  EXPECT_FALSE(model->isBeingDestroyed());
  EXPECT_EQ(shop().RequirementText->text, "Selected");
}

TEST_F(GarageTest, AfterEveryChoiceExactlyTheDrivenCarIsSelected) {
  // Enough for each car bought below, so no step fails for want of coins.
  GameManager::of(world()).Coins = 100000;
  open();
  // Buy, buy, go back to an owned one, look without choosing, buy again.
  const int steps[][2] = {{1, 1}, {4, 1}, {1, 1}, {0, 1}, {3, 0}, {5, 1}};
  for (const auto& [index, choose] : steps) {
    tap(index);
    if (choose) pressSelect();
    SCOPED_TRACE("car " + std::to_string(index));
    EXPECT_EQ(selectedCount(), 1);
    const int driven = record().CurrentPlayerIndex;
    EXPECT_TRUE(car(driven).IsSelected);
    EXPECT_TRUE(car(driven).IsUnlocked);
    EXPECT_EQ(drivenModel(), "CarModel" + std::to_string(driven));
    // Holds after the look as well, because the tap itself saves.
    EXPECT_EQ(stored(), toJsonText(record()));
  }
  EXPECT_EQ(record().CurrentPlayerIndex, 5);
  EXPECT_FALSE(car(3).IsUnlocked);
}

TEST_F(GarageTest, TheCarOnViewShowsItsOwnColourEvenWhenDriven) {
  car(1).IsUnlocked = true;
  open();
  const ShopManager& s = shop();
  // Car 0 is driven and on view at once, and being on view wins. When car 2 is tapped, car 0 falls
  // back to the colour of the driven car.
  EXPECT_EQ(background(0).color, button(0).CurrentSelectColor) << "driven and on view";
  EXPECT_EQ(background(1).color, s.UnLockColor);
  EXPECT_EQ(background(2).color, s.LockColor);
  EXPECT_EQ(button(1).displayImage->color, button(1).activeColor);
  EXPECT_EQ(button(2).displayImage->color, button(2).deactiveColor);
  tap(2);
  EXPECT_EQ(background(0).color, s.selectedColor) << "driven, no longer on view";
  EXPECT_EQ(background(2).color, button(2).CurrentSelectColor) << "on view, locked";
  // The picture follows ownership alone, so a locked car keeps its dim picture even while on view.
  EXPECT_EQ(button(2).displayImage->color, button(2).deactiveColor);
  EXPECT_EQ(button(0).displayImage->color, button(0).activeColor);
}

TEST_F(GarageTest, TheCoinSetterShowsTheBalanceOnBothLabels) {
  open();
  GameManager::of(world()).Coins = 37;
  EXPECT_EQ(g->flow().cointxt->text, "37");
  EXPECT_EQ(shop().AvailableCoinsText->text, "<sprite name=Coin> 37");
}

TEST_F(GarageTest, TheShippedListsNameTheSameCarsInTheSameOrder) {
  // Reads the lists as the scene holds them, before the garage is opened.
  ShopManager& s = shop();
  const auto& cars = record()._ShopData.Cars;
  const auto& models = g->car().PlayerCars;
  ASSERT_GE(cars.size(), 8u);
  // Pictures, previews, models and catalogue entries are matched by index alone, so one missing
  // entry would shift every car after it.
  ASSERT_EQ(s.PlayerPrefebImages.size(), cars.size());
  ASSERT_EQ(s.playerprefebs.size(), cars.size());
  ASSERT_EQ(models.size(), cars.size());
  for (std::size_t i = 0; i < cars.size(); ++i) {
    SCOPED_TRACE("car " + std::to_string(i));
    if (i > 0) {
      EXPECT_GT(cars[i].Price, cars[i - 1].Price) << "prices rise along the list";
    }
    EXPECT_EQ(s.PlayerPrefebImages[i]->name, "Car" + std::to_string(i));
    // Both must be set before their roots are read.
    ASSERT_TRUE(s.playerprefebs[i] && models[i]);
    // The preview is the playable model on a turntable: the same parts, not tagged Player.
    const Entity& preview = *s.playerprefebs[i]->root;
    const Entity& model = *models[i]->root;
    EXPECT_NE(preview.tag, "Player");
    EXPECT_EQ(model.tag, "Player");
    ASSERT_EQ(preview.childCount(), model.childCount());
    for (std::size_t k = 0; k < model.childCount(); ++k) {
      EXPECT_EQ(preview.child(k)->name, model.child(k)->name);
    }
  }
  open();
  EXPECT_FALSE(g->tw().log().contains("the catalogue has"));
}

// A content mistake: the garage's lists and the catalogue disagree in length.
struct Lists {
  // Also becomes the name of the test case, so it may hold only letters, digits and underscores.
  const char* what;
  int pictures, previews, driven;  // how many of each are kept; the car driven at the start
  int buttons;
  // The text preview() returns, which is "(0 previews)" when there is no model for the driven car.
  const char* previewShown;
};
// Joins the garage's helpers with the table of cases, so each case gets its own scene.
class GarageListsTest : public GarageTest, public ::testing::WithParamInterface<Lists> {};

TEST_P(GarageListsTest, ShowsOnlyTheCarsAllListsHaveAndNeverIndexesPast) {
  const Lists& c = GetParam();
  ShopManager& s = shop();  // made with the scene, created only when first shown
  // Cut before the first opening, since that is when the buttons are built from the lists.
  s.PlayerPrefebImages.resize(static_cast<std::size_t>(c.pictures));
  s.playerprefebs.resize(static_cast<std::size_t>(c.previews));
  // The driven car is moved by hand, so the old selection is cleared first; exactly one car may be
  // selected when the garage opens.
  for (CarData& entry : record()._ShopData.Cars) entry.IsSelected = false;
  car(c.driven).IsUnlocked = car(c.driven).IsSelected = true;
  record().CurrentPlayerIndex = c.driven;
  // Cleared so that the message can only come from the opening.
  g->tw().log().clear();
  open();

  const std::string counts = "the catalogue has 8 cars, " + std::to_string(c.pictures) + " pictures and " +
                             std::to_string(c.previews) + " preview models";
  EXPECT_TRUE(g->tw().log().contains(counts)) << counts;
  EXPECT_EQ(static_cast<int>(s.itemButtons.size()), c.buttons);
  EXPECT_EQ(preview(), c.previewShown);
  s.BuyCar();  // the driven car: nothing to do, wherever it is
  // Only buttons that exist are tapped. Looking must not change the choice, even when the driven
  // car has no button to go back to.
  for (int i = 0; i < c.buttons; ++i) tap(i);
  EXPECT_EQ(selectedCount(), 1);
  EXPECT_EQ(record().CurrentPlayerIndex, c.driven);
}

// The shortest list sets the number of buttons: 8 cars, 6 pictures and 3 previews give 3, and no
// pictures give none. The preview needs only its own list, so driven car 5 appears with 6 previews
// although there are 4 buttons, but not with 3.
INSTANTIATE_TEST_SUITE_P(Cases, GarageListsTest,
                         ::testing::Values(Lists{"fewerPictures", 4, 6, 0, 4, "CarPreview0"},
                                           Lists{"drivenCarHasNoButton", 4, 6, 5, 4, "CarPreview5"},
                                           Lists{"drivenCarHasNoPreview", 6, 3, 5, 3, "(0 previews)"},
                                           Lists{"noPicturesAtAll", 0, 6, 0, 0, "CarPreview0"}),
                         [](const auto& c) { return std::string(c.param.what); });

}  // namespace
