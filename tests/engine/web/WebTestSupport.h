#pragma once
// Helpers of the web tests: a small HTTP server on a free loopback port inside the test,
// the real promotion server as a child process, and a frame loop that keeps stepping
// while a request runs.
#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/web/WebRequest.h"
#include "support/TestWorld.h"

extern char** environ;

namespace hd::test {

// Steps the world until `request` is done and returns the number of frames it took.
// The wall-clock limit only keeps a broken test from hanging.
inline int stepUntilDone(TestWorld& tw, const WebRequest& request,
                         std::chrono::seconds limit = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int frames = 0;
  while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
    tw.step();
    ++frames;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return frames;
}

// An HTTP server for one test; routes are added before start().
class TestHttpServer {
 public:
  httplib::Server server;

  void start() {
    port_ = server.bind_to_any_port("127.0.0.1");
    // The socket already listens, so requests made before the thread runs just queue.
    thread_ = std::thread([this] { server.listen_after_bind(); });
    // stop() does nothing until the loop runs, so a quick test could otherwise leave
    // the thread serving forever.
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TestHttpServer() {
    server.stop();
    if (thread_.joinable()) thread_.join();
  }
  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  int port_ = -1;
  std::thread thread_;
};

inline std::filesystem::path sourceDir() { return std::filesystem::path(HOLDRIVE_CONTENT_DIR).parent_path(); }
inline std::filesystem::path shippedAdsDir() { return sourceDir() / "tools" / "promo-server" / "ads"; }

// The built promo-server as a child process; its first output line names the port.
class PromoServerProcess {
 public:
  explicit PromoServerProcess(std::vector<std::string> args) {
    const std::string binary = std::string(HOLDRIVE_BINARY_DIR) + "/tools/promo-server/promo-server";
    char pattern[] = "/tmp/holdrive-promo-XXXXXX";
    logDir_ = mkdtemp(pattern);
    args.insert(args.begin(), binary);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (logDir_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (logDir_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pid_ > 0) waitForFirstLine();
  }
  ~PromoServerProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(logDir_, ec);
  }
  PromoServerProcess(const PromoServerProcess&) = delete;
  PromoServerProcess& operator=(const PromoServerProcess&) = delete;

  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] std::string url(const std::string& path = "") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Set when the process ended before it listened.
  [[nodiscard]] bool exited() const { return exited_; }
  [[nodiscard]] int exitCode() const { return exitCode_; }
  [[nodiscard]] std::string output() const { return read("out") + read("err"); }

 private:
  std::string read(const char* name) const {
    std::ifstream in(logDir_ / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void waitForFirstLine() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string out = read("out");
      if (const auto eol = out.find('\n'); eol != std::string::npos) {
        const std::string line = out.substr(0, eol);
        port_ = std::atoi(line.substr(line.rfind(':') + 1).c_str());
        return;
      }
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::filesystem::path logDir_;
  pid_t pid_ = -1;
  int port_ = 0;
  bool exited_ = false;
  int exitCode_ = 0;
};

}  // namespace hd::test
