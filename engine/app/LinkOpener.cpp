#include "engine/app/LinkOpener.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace hd {

namespace {

constexpr std::size_t kMaxLinkLength = 2048;

#if defined(__APPLE__)
constexpr const char* kOpener = "open";
#elif !defined(__EMSCRIPTEN__)
constexpr const char* kOpener = "xdg-open";
#endif

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

bool isSchemeChar(char c, bool first) {
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (first) return letter;
  return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

}  // namespace

std::string linkRejection(std::string_view url, std::string_view storeScheme) {
  if (url.empty()) return "the link is empty";
  if (url.size() > kMaxLinkLength) return "the link is longer than " + std::to_string(kMaxLinkLength) + " characters";
  // A well-formed link is printable ASCII; spaces, control characters and raw UTF-8
  // must come percent-encoded.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f)
      return "the link has a space, a control character or a character outside ASCII";

  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return "the link has no scheme";
  const std::string_view scheme = url.substr(0, colon);
  for (std::size_t i = 0; i < scheme.size(); ++i)
    if (!isSchemeChar(scheme[i], i == 0)) return "the link has no scheme";
  const std::string_view rest = url.substr(colon + 1);

  if (sameWord(scheme, "http") || sameWord(scheme, "https")) {
    if (rest.size() < 3 || rest.substr(0, 2) != "//" || rest[2] == '/' || rest[2] == '?' || rest[2] == '#')
      return "a web link needs a host after \"//\"";
    return {};
  }
  if (!storeScheme.empty() && sameWord(scheme, storeScheme)) {
    if (rest.empty()) return "the store link names no page";
    return {};
  }
  return "the scheme \"" + std::string(scheme) + "\" is not one the game opens";
}

#ifdef __EMSCRIPTEN__

// In the browser a new tab is the opener; "noopener" keeps the opened page away from
// this one (and makes window.open answer null, so there is nothing to check).
EM_JS(int, hd_open_link, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener");
  return 1;
});

bool startSystemOpener(const std::string& url) { return hd_open_link(url.c_str()) != 0; }

#else

bool startSystemOpener(const std::string& url) {
  // Everything the children need is made before forking; after fork they only call
  // functions that are safe there.
  char* const argv[] = {const_cast<char*>(kOpener), const_cast<char*>(url.c_str()), nullptr};

  const pid_t child = fork();
  if (child < 0) {
    Log::errorf("cannot start {} for a link: {}", kOpener, std::strerror(errno));
    return false;
  }
  if (child == 0) {
    // The middle process leaves at once, so the opener is adopted by init and never
    // lingers as a zombie of the game.
    const pid_t opener = fork();
    if (opener == 0) {
      setsid();
      const int devNull = open("/dev/null", O_RDWR);
      if (devNull >= 0) {
        dup2(devNull, STDIN_FILENO);
        if (devNull > STDERR_FILENO) close(devNull);
      }
      // The game's own files, sockets and windows stay with the game.
      close_range(3, ~0U, 0);
      execvp(kOpener, argv);
      _exit(127);
    }
    _exit(opener < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Log::errorf("cannot start {} for a link", kOpener);
    return false;
  }
  return true;
}

#endif

}  // namespace hd
