/*
 * Plays a social network in-process: requests are noted with record(), and their answers are
 * queued with post() and reach the caller's handler later. Outcomes are read from config_ when the
 * queued work runs, so a setting changed in the meantime still counts. init has to complete before
 * logins, queries and dialogs can succeed, and graph queries and invitations also need a logged-in
 * user. Logins, invitations and shares pass through dialog(), which tells the game to hide and
 * show around the answer; graph queries pass through parse() and answerQuery().
 */
#include "sdk/social/SimulatedSocial.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace hd::sdk {

namespace {
using Json = SimulatedSocial::Json;

const char* methodName(HttpMethod m) {
  switch (m) {
    case HttpMethod::Get:
      return "GET";
    case HttpMethod::Post:
      return "POST";
    case HttpMethod::Delete:
      return "DELETE";
  }
  return "?";
}

SocialResult failure(std::string error) {
  SocialResult r;
  r.rawResult = Json{{"error", error}}.dump();
  // Moved only after the JSON above has copied the text; the other order could leave rawResult
  // without it.
  r.error = std::move(error);
  return r;
}

// error stays empty here, so callers have to look at cancelled or ok() to tell this from a
// success.
SocialResult cancelled() {
  SocialResult r;
  r.rawResult = Json{{"cancelled", true}}.dump();
  r.cancelled = true;
  return r;
}

SocialResult success(const Json& body) {
  SocialResult r;
  r.rawResult = body.dump();
  return r;
}

bool contains(const std::vector<std::string>& list, std::string_view item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Empty pieces are kept, except after a trailing separator: "a,,b," gives "a", "" and "b". Empty
// text gives an empty list.
std::vector<std::string> split(std::string_view text, char sep) {
  std::vector<std::string> out;
  while (!text.empty()) {
    const auto at = text.find(sep);
    out.emplace_back(text.substr(0, at));
    // Without this stop npos + 1 would wrap to 0, nothing would be removed and the loop would
    // never end.
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return out;
}

bool isWebAddress(std::string_view url) { return url.starts_with("https://") || url.starts_with("http://"); }
}  // namespace

SimulatedSocial::SimulatedSocial(World& world, SocialConfig config)
    : SimulatedService("social", world.time()), config_(std::move(config)) {}

// Calls made while an initialisation is under way join it: their handlers wait in initDone_, and
// the latest onHideGame replaces the earlier one. The completion handlers also run after a failure
// and carry no result, so the caller has to ask isInitialized().
void SimulatedSocial::init(Handler<> onInitComplete, Handler<bool> onHideGame) {
  record("init");
  onHideGame_ = std::move(onHideGame);
  initDone_.push_back(std::move(onInitComplete));
  if (initialising_) return;
  initialising_ = true;
  post(config_.initSeconds, [this] {
    initialising_ = false;
    if (config_.initFails) {
      Log::warning("social: initialisation failed");
    } else {
      initialised_ = true;
    }
    // The list is taken out first, so a handler that calls init again adds to a fresh list and not
    // to the one being walked.
    auto done = std::move(initDone_);
    initDone_.clear();
    for (auto& handler : done) handler();
  });
}

bool SimulatedSocial::isInitialized() {
  record("isInitialized");
  return initialised_;
}

void SimulatedSocial::activateApp() {
  record("activateApp");
  if (!initialised_) {
    Log::warning("social: app activation before initialisation is not counted");
    return;
  }
  ++activations_;
}

bool SimulatedSocial::isLoggedIn() {
  record("isLoggedIn");
  return loggedIn_;
}

void SimulatedSocial::setLoggedIn(bool loggedIn, std::vector<std::string> permissions) {
  loggedIn_ = loggedIn;
  // Logging out also drops the permissions, so none carry over to the next login.
  granted_ = loggedIn ? std::move(permissions) : std::vector<std::string>{};
}

// answer runs only when the latency is over, so its side effects, such as logging the user in,
// happen then and not at the call. onHideGame_ comes from init, which is why the callers check
// initialised_ first.
void SimulatedSocial::dialog(std::function<SocialResult()> answer, Handler<SocialResult> done) {
  post(0, [this] { onHideGame_(false); });
  post(config_.answerSeconds, [this, answer = std::move(answer), done = std::move(done)] {
    const SocialResult result = answer();
    // The game is told that it shows again before the handler runs, so the handler already finds
    // it uncovered.
    onHideGame_(true);
    done(result);
  });
}

void SimulatedSocial::logInWithReadPermissions(std::vector<std::string> permissions, Handler<SocialResult> done) {
  record(fmt::format("logInWithReadPermissions {}", fmt::join(permissions, ",")));
  if (!initialised_) {
    post(config_.answerSeconds, [done = std::move(done)] { done(failure("the SDK is not initialised")); });
    return;
  }
  dialog(
      [this, permissions = std::move(permissions)] {
        // A refusal also ends a session that was open before, while a cancelled login leaves it as
        // it was.
        switch (config_.login) {
          case SocialConfig::Answer::Refuse:
            setLoggedIn(false);
            return failure("login refused");
          case SocialConfig::Answer::Cancel:
            return cancelled();
          case SocialConfig::Answer::Accept:
            break;
        }
        // Everything asked for is granted, and the new list replaces the earlier permissions
        // instead of adding to them.
        setLoggedIn(true, permissions);
        return success(Json{{"user_id", config_.userId},
                            {"access_token", fmt::format("simulated-token-{}", config_.userId)},
                            {"granted_permissions", permissions}});
      },
      std::move(done));
}

void SimulatedSocial::logOut() {
  record("logOut");
  setLoggedIn(false);
}

// The id follows from the position in config_.friends: index 0 gives "200000000000001". Reordering
// the names therefore changes who has which id.
std::string SimulatedSocial::friendId(std::size_t index) const { return fmt::format("2000000000{:05}", index + 1); }

namespace {
struct ParsedQuery {
  std::string path;
  std::vector<std::string> fields;
  int limit = 25;
  std::string error;
};

// "me/friends?fields=id,name&limit=2" gives the path "me/friends", two fields and limit 2. Unknown
// keys are ignored, and nothing is percent-decoded.
ParsedQuery parse(std::string_view query) {
  ParsedQuery q;
  const auto question = query.find('?');
  q.path = std::string(query.substr(0, question));
  if (question == std::string_view::npos) return q;
  for (const auto& pair : split(query.substr(question + 1), '&')) {
    const auto eq = pair.find('=');
    const std::string key = pair.substr(0, eq);
    // A key without "=" counts as having an empty value: an error for limit, the default fields
    // for fields.
    const std::string value = eq == std::string::npos ? "" : pair.substr(eq + 1);
    if (key == "fields") {
      q.fields = split(value, ',');
    } else if (key == "limit") {
      char* end = nullptr;
      const long limit = std::strtol(value.c_str(), &end, 10);
      // The empty check is needed because strtol stops at once on "", which would look like a
      // number read to its end. "2x" is caught by the leftover "x".
      if (value.empty() || *end != '\0' || limit < 0) q.error = fmt::format("limit \"{}\" is not a count", value);
      // Capped while still a long, so a huge value cannot overflow the int.
      q.limit = static_cast<int>(std::min<long>(limit, 100000));
    }
  }
  return q;
}
}  // namespace

std::optional<SimulatedSocial::Json> SimulatedSocial::profileField(const std::string& field) const {
  if (field == "id") return Json(config_.userId);
  if (field == "name") return Json(config_.userName());
  if (field == "first_name") return Json(config_.firstName);
  if (field == "last_name") return Json(config_.lastName);
  // Without the email permission the field is left out, not refused.
  if (field == "email") return contains(granted_, "email") ? Json(config_.email) : Json();
  if (field == "picture") {
    const std::string url = fmt::format("https://example.com/pictures/{}.png", config_.userId);
    return Json{{"data", {{"height", 50}, {"width", 50}, {"url", url}}}};
  }
  return std::nullopt;
}

// Runs when the answer is due, so a login or logout after the request counts. The first check that
// fails decides the error text.
SocialResult SimulatedSocial::answerQuery(const std::string& query, HttpMethod method) const {
  if (!initialised_) return failure("the SDK is not initialised");
  if (!loggedIn_) return failure("no user is logged in");
  if (method != HttpMethod::Get) return failure(fmt::format("{} is not supported here", methodName(method)));
  ParsedQuery q = parse(query);
  if (!q.error.empty()) return failure(q.error);
  if (q.fields.empty()) q.fields = {"id", "name"};

  if (q.path == "me") {
    Json me = Json::object();
    for (const auto& f : q.fields) {
      auto value = profileField(f);
      // One unknown field fails the whole query, whereas a withheld one is just left out.
      if (!value) return failure(fmt::format("unknown field \"{}\" of me", f));
      if (!value->is_null()) me[f] = std::move(*value);
    }
    return success(me);
  }
  if (q.path == "me/friends") {
    if (!contains(granted_, "user_friends")) return failure("the user_friends permission was not granted");
    // Only friends who play the game are listed; the summary counts them all.
    const int playing = std::clamp(config_.friendsPlaying, 0, static_cast<int>(config_.friends.size()));
    Json data = Json::array();
    // The clamp keeps index inside the list. With 3 friends, friendsPlaying 5 and limit 2, two
    // entries are listed and total_count is still 3.
    for (int i = 0; i < std::min(playing, q.limit); ++i) {
      const auto index = static_cast<std::size_t>(i);
      Json entry = {{"id", friendId(index)}};  // every entry is named, asked or not
      for (const auto& f : q.fields) {
        if (f == "name")
          entry["name"] = config_.friends[index];
        else if (f != "id")
          return failure(fmt::format("unknown field \"{}\" of a friend", f));
      }
      data.push_back(std::move(entry));
    }
    return success(Json{{"data", data}, {"summary", {{"total_count", config_.friends.size()}}}});
  }
  return failure(fmt::format("unknown path \"{}\"", q.path));
}

void SimulatedSocial::graphQuery(std::string query, HttpMethod method, Handler<SocialResult> done) {
  // Recorded first, because query is moved into the posted work below.
  record(fmt::format("graphQuery {} {}", methodName(method), query));
  post(config_.answerSeconds,
       [this, query = std::move(query), method, done = std::move(done)] { done(answerQuery(query, method)); });
}

// A preset list is returned as it is, without filters, exclusions or limit. Otherwise this picks
// for the person, in list order: with three friends, one playing and "app_non_users", the second
// and third are chosen. Asking for both filters leaves nobody.
std::vector<std::string> SimulatedSocial::recipients(const AppRequest& request) const {
  if (!request.to.empty()) return request.to;
  const bool nonUsers = contains(request.filters, "app_non_users");
  const bool users = contains(request.filters, "app_users");
  std::vector<std::string> out;
  for (std::size_t i = 0; i < config_.friends.size(); ++i) {
    const bool plays = static_cast<int>(i) < config_.friendsPlaying;
    if ((nonUsers && plays) || (users && !plays)) continue;
    const std::string id = friendId(i);
    if (contains(request.excludeIds, id)) continue;
    // Tested after the filters and exclusions, so skipped friends do not use up the limit; a limit
    // of 0 gives an empty list.
    if (request.maxRecipients && static_cast<int>(out.size()) >= *request.maxRecipients) break;
    out.push_back(id);
  }
  return out;
}

void SimulatedSocial::appRequest(AppRequest request, Handler<SocialResult> done) {
  record(fmt::format("appRequest {}", request.message));
  // Kept before the checks, so lastAppRequest() also shows a request that is then turned down.
  lastRequest_ = request;
  if (!initialised_ || !loggedIn_) {
    std::string why = initialised_ ? "no user is logged in" : "the SDK is not initialised";
    post(config_.answerSeconds, [why = std::move(why), done = std::move(done)] { done(failure(why)); });
    return;
  }
  dialog(
      [this, request = std::move(request)] {
        if (config_.dialogs == SocialConfig::Answer::Cancel) return cancelled();
        // serial_ is shared with shareLink and grows only when something is sent: a first request
        // gets "900000001", and a share after it ends in 800000002.
        return success(Json{{"request", fmt::format("{}", 900000000 + ++serial_)}, {"to", recipients(request)}});
      },
      std::move(done));
}

// Unlike appRequest this needs no logged-in user, only a completed initialisation and a web
// address.
void SimulatedSocial::shareLink(LinkShare share, Handler<SocialResult> done) {
  record(fmt::format("shareLink {}", share.contentUrl));
  lastShare_ = share;
  std::string why;
  if (!initialised_)
    why = "the SDK is not initialised";
  else if (!isWebAddress(share.contentUrl))
    why = fmt::format("\"{}\" is not a web address", share.contentUrl);
  if (!why.empty()) {
    post(config_.answerSeconds, [why = std::move(why), done = std::move(done)] { done(failure(why)); });
    return;
  }
  dialog(
      [this] {
        if (config_.dialogs == SocialConfig::Answer::Cancel) return cancelled();
        return success(Json{{"postId", fmt::format("{}_{}", config_.userId, 800000000 + ++serial_)}});
      },
      std::move(done));
}

}  // namespace hd::sdk
