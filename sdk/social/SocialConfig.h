#pragma once
// Settings of the simulated social network, keys "sdk.social.<field>". On the desktop
// nobody types a password: the login setting answers every login.
#include <string>
#include <vector>

namespace hd {
class Settings;
}

namespace hd::sdk {

struct SocialConfig {
  enum class Answer { Accept, Refuse, Cancel };

  double initSeconds = 0.2;         // initSeconds: from init to its completion
  bool initFails = false;           // initFails: the SDK never becomes initialised
  double answerSeconds = 0.3;       // answerSeconds: logins, queries and dialogs
  Answer login = Answer::Accept;    // login: accept (as the test user) | refuse | cancel
  Answer dialogs = Answer::Accept;  // dialogs: accept (send, share) | cancel
  // The test user.
  std::string userId = "100000000000001";         // userId
  std::string firstName = "Test";                 // firstName
  std::string lastName = "Driver";                // lastName
  std::string email = "test.driver@example.com";  // email
  // friends: comma-separated names; friendsPlaying: how many of the first ones play.
  std::vector<std::string> friends = {"Robin Vale", "Kit Moreno", "Sam Ortiz"};
  int friendsPlaying = 1;

  [[nodiscard]] std::string userName() const { return firstName + " " + lastName; }
  [[nodiscard]] static SocialConfig read(const Settings& from);
};

}  // namespace hd::sdk
