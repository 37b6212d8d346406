// Requests against small servers inside the test: what the game sees for good answers,
// error statuses, oversized bodies, bad addresses and dead ends, while the frames go on.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <fstream>

#include "WebTestSupport.h"
#include "engine/core/Time.h"
#include "engine/scene/Registry.h"
#include "engine/web/WebSystem.h"

using namespace hd;
using namespace hd::test;

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, because
// the stream iterator then starts at its end.
std::string fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A port nothing listens on: bound, then closed again.
int closedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port field is still zero here, so the kernel picks a free port, and getsockname below
  // reads back which one it chose.
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = http.server;
    s.Get("/ok", [](const auto&, auto& res) { res.set_content("hello", "text/plain"); });
    s.Get("/status500", [](const auto&, auto& res) {
      res.status = 500;
      res.set_content("boom", "text/plain");
    });
    s.Get("/notjson", [](const auto&, auto& res) { res.set_content("<html>not json</html>", "text/html"); });
    s.Get("/bytes2000", [](const auto&, auto& res) { res.set_content(std::string(2000, 'x'), "text/plain"); });
    // No length announced, and it never ends: only the client's limit stops it.
    s.Get("/endless", [](const auto&, auto& res) {
      res.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
        // The provider is called again after each chunk. It passes on the result of the write, so
        // it stops once the client has closed the connection.
        const std::string chunk(1024, 'y');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    // Sends a little, then holds the connection open until the test lets go.
    s.Get("/stall", [this](const auto&, auto& res) {
      res.set_chunked_content_provider("text/plain", [this](std::size_t offset, httplib::DataSink& sink) {
        // The first call comes with offset 0 and sends one byte, so the client has a started body.
        // The next call has offset 1 and waits, until either the test sets release or the client
        // goes away and the sink is no longer writable.
        if (offset == 0) return sink.write("a", 1);
        while (!release && sink.is_writable()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        sink.done();
        return true;
      });
    });
    s.Get("/picture", [](const auto&, auto& res) {
      res.set_content(fileBytes(shippedAdsDir() / "pictures" / "pebble-ferry-portrait.png"), "image/png");
    });
    s.Get("/to-ok", [](const auto&, auto& res) { res.set_redirect("/ok"); });
    s.Get("/to-file", [](const auto&, auto& res) { res.set_redirect("file:///etc/hostname"); });
    // curl follows ftp by default; the engine must not.
    s.Get("/to-ftp",
          [](const auto&, auto& res) { res.set_redirect("ftp://127.0.0.1:" + std::to_string(closedPort()) + "/x"); });
    s.Post("/echo", [](const httplib::Request& req, auto& res) {
      std::string headers;
      // The four skipped names are added to the request by the server library. They never came
      // over the wire, so they must not count as headers of the client.
      for (const auto& [name, value] : req.headers)
        if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT")
          headers += name + ";";
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body + "|" + headers, "text/plain");
    });
    http.start();
  }
  // Runs before the members are destroyed. A /stall handler that still waits then leaves its loop,
  // which lets the server join its threads instead of blocking on them.
  void TearDown() override { release = true; }

  // Takes the handle by value and gives it back, so the request stays owned while the frames run;
  // a dropped handle would end the transfer. The check inside reports a request that ran into the
  // time limit of stepUntilDone.
  WebRequest run(WebRequest request) {
    stepUntilDone(tw, request);
    EXPECT_TRUE(request.isDone()) << request.url();
    return request;
  }

  // Declared before the server and so destroyed after it: the handler threads read this flag until
  // the server has joined them.
  std::atomic<bool> release{false};
  TestHttpServer http;
  TestWorld tw;  // after the server, so it (and its connections) go first
};

TEST_F(WebRequestTest, FormPostSendsTheEscapedFieldsAndNothingElse) {
  WebForm form;
  form.add("GameToken", "tok en&x=1/\xC3\xA9");
  WebRequest r = run(WebRequest::post(tw.world(), http.url("/echo"), form, 4096));
  ASSERT_TRUE(r.succeeded()) << r.error();
  EXPECT_EQ(r.responseCode(), 200);
  EXPECT_EQ(r.error(), "");
  const std::string text = r.text();
  // The echo has three parts with bars between them: content type, body and header names. None of
  // the first two holds a bar here, so the first bar ends the type and the second ends the body.
  const auto bar = text.find('|'), bar2 = text.find('|', bar + 1);
  EXPECT_EQ(text.substr(0, bar), "application/x-www-form-urlencoded");
  EXPECT_EQ(text.substr(bar + 1, bar2 - bar - 1), "GameToken=tok+en%26x%3D1%2F%C3%A9");
  // curl's own transport headers only: no agent, no "Expect".
  EXPECT_EQ(text.substr(bar2 + 1), "Accept;Content-Length;Content-Type;Host;");
}

TEST_F(WebRequestTest, AnswersAndFailuresAsTheGameSeesThem) {
  const int refusedPort = closedPort();
  // The rows separate two kinds of failure. An HTTP error has a complete answer and keeps its
  // body. A network error may still carry a status: a body of 2000 bytes against a limit of 1999
  // reports 200 with an empty text, and a refused redirect keeps the 302 of the hop that did
  // answer.
  const struct {
    const char* name;
    std::string url;
    std::size_t maxBytes;
    bool texture;
    bool networkError, httpError;
    long code;
    const char* text;   // expected body, or null to skip
    const char* error;  // expected part of the error text ("" for none)
  } cases[] = {
      {"plain answer", http.url("/ok"), 100, false, false, false, 200, "hello", ""},
      {"redirect within http", http.url("/to-ok"), 100, false, false, false, 200, "hello", ""},
      {"server error keeps its body", http.url("/status500"), 100, false, false, true, 500, "boom",
       "HTTP 500 Internal Server Error (GET http://127.0.0.1:"},
      {"missing page", http.url("/nothing-here"), 100, false, false, true, 404, nullptr, "HTTP 404"},
      {"a body that is not JSON arrives as it is", http.url("/notjson"), 100, false, false, false, 200,
       "<html>not json</html>", ""},
      {"body exactly at the limit", http.url("/bytes2000"), 2000, false, false, false, 200, nullptr, ""},
      {"announced body over the limit", http.url("/bytes2000"), 1999, false, true, false, 200, "",
       "response larger than 1999 bytes (GET "},
      {"endless body stops at the limit", http.url("/endless"), 50000, false, true, false, 200, "",
       "response larger than 50000 bytes"},
      {"picture", http.url("/picture"), 1 << 20, true, false, false, 200, nullptr, ""},
      {"picture over the limit", http.url("/picture"), 1000, true, true, false, 200, "", "response larger than 1000"},
      {"text where a picture belongs", http.url("/notjson"), 100, true, true, false, 200, nullptr, "not a picture"},
      {"picture answered with an error status", http.url("/status500"), 100, true, false, true, 500, "boom",
       "HTTP 500"},
      {"refused connection", "http://127.0.0.1:" + std::to_string(refusedPort) + "/x", 100, false, true, false, 0, "",
       "127.0.0.1"},
      {"redirect to a file", http.url("/to-file"), 100, false, true, false, 302, nullptr, "\"file\" not supported"},
      {"redirect to ftp", http.url("/to-ftp"), 100, false, true, false, 302, nullptr, "\"ftp\" not supported"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WebRequest r = run(c.texture ? WebRequest::getTexture(tw.world(), c.url, c.maxBytes)
                                 : WebRequest::get(tw.world(), c.url, c.maxBytes));
    EXPECT_EQ(r.isNetworkError(), c.networkError) << r.error();
    EXPECT_EQ(r.isHttpError(), c.httpError) << r.error();
    EXPECT_EQ(r.responseCode(), c.code);
    // Unlike null, an empty string is a real expectation: the rows over the limit demand that no
    // partial body is handed out.
    if (c.text) {
      EXPECT_EQ(r.text(), c.text);
    }
    if (*c.error) {
      EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
    } else {
      EXPECT_EQ(r.error(), "");
    }
    // The two flags decide the rest. Text where a picture belongs downloads with status 200, yet
    // its row expects a network error, so it must neither succeed nor have a texture. A plain
    // answer succeeds but has no texture either, since none was asked for.
    const bool ok = !c.networkError && !c.httpError;
    EXPECT_EQ(r.succeeded(), ok);
    EXPECT_EQ(r.texture() != nullptr, ok && c.texture);
  }
}

TEST_F(WebRequestTest, DecodedPictureHasTheFileSizeAndOpaquePixels) {
  WebRequest r = run(WebRequest::getTexture(tw.world(), http.url("/picture"), 1 << 20));
  ASSERT_TRUE(r.succeeded()) << r.error();
  const auto texture = r.texture();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width, 270);
  EXPECT_EQ(texture->height, 480);
  // Four bytes per pixel: 270 * 480 * 4 = 518400.
  EXPECT_EQ(texture->pixels.size(), 270u * 480u * 4u);
  // The lowest byte of a packed pixel is its alpha; (135, 240) is the middle of the picture.
  EXPECT_EQ(texture->pixel(135, 240) & 0xFF, 0xFFu);
}

TEST_F(WebRequestTest, PicturesArrivingTogetherAllDecodeAndAnAbortedOneStaysAborted) {
  std::vector<WebRequest> pictures;
  for (int i = 0; i < 4; ++i) pictures.push_back(WebRequest::getTexture(tw.world(), http.url("/picture"), 1 << 20));
  WebRequest dropped = WebRequest::getTexture(tw.world(), http.url("/picture"), 1 << 20);
  // Aborted as soon as its download is in, most likely while its decode waits or runs.
  for (int frame = 0; frame < 100000 && !dropped.isDone(); ++frame) {
    tw.step();
    // Five requests were started, so a count of four or fewer means that at least one of them is
    // no longer counted. The abort follows in that frame if the dropped one is itself still open.
    if (frame > 0 && !dropped.isDone() && WebSystem::of(tw.world()).activeCount() <= pictures.size()) dropped.abort();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  for (int frame = 0; frame < 100000; ++frame) {
    if (std::all_of(pictures.begin(), pictures.end(), [](const WebRequest& r) { return r.isDone(); })) break;
    tw.step();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  for (const auto& p : pictures) EXPECT_TRUE(p.succeeded()) << p.error();
  // Extra frames give a decode that was already running time to deliver its result, which must not
  // change the aborted request.
  tw.step(5);
  EXPECT_TRUE(dropped.isDone());
  // The dropped request may have finished before the abort could reach it, so success is accepted
  // too. Otherwise the error has to begin with the word: rfind with position 0 matches at the
  // start of the text and nowhere else.
  if (!dropped.succeeded()) {
    EXPECT_EQ(dropped.error().rfind("aborted", 0), 0u) << dropped.error();
  }
  // All five handles are still alive here, so a count of zero shows that finished requests leave
  // the system without waiting for their handles to go.
  EXPECT_EQ(WebSystem::of(tw.world()).activeCount(), 0u);
}

TEST_F(WebRequestTest, OnlyWebAddressesAreAccepted) {
  // The last two have no scheme at all: an address of host and port is refused like a foreign
  // scheme, and so is an empty one.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "javascript:alert(1)",
                          "127.0.0.1:3000/getAddList", ""}) {
    SCOPED_TRACE(url);
    WebRequest r = WebRequest::get(tw.world(), url, 100);
    EXPECT_FALSE(r.isDone()) << "finishes in a frame like every request";
    tw.step();
    ASSERT_TRUE(r.isDone());
    EXPECT_TRUE(r.isNetworkError());
    EXPECT_EQ(r.responseCode(), 0);
    EXPECT_NE(r.error().find("only http and https addresses are allowed"), std::string::npos) << r.error();
  }
  // The scheme is matched without regard to case. Whether anything answers on these ports does not
  // matter, as long as the error is not the refusal of the address.
  for (const char* url : {"HTTP://127.0.0.1:1/", "https://127.0.0.1:1/"}) {
    WebRequest r = run(WebRequest::get(tw.world(), url, 100));
    EXPECT_EQ(r.error().find("only http and https"), std::string::npos) << url << " is tried: " << r.error();
  }
}

// A routine that waits for a download while another component counts the frames.
class Fetcher : public Component {
 public:
  // Must be set before Fetch starts, since its first statement reads it.
  std::string url;
  WebRequest request;
  bool resumed = false;
  Routine Fetch() {
    // Kept in a member and not in a local, so the test can poll the request and read its text from
    // outside the routine.
    request = WebRequest::get(world(), url, 100);
    co_await waitFor(request);
    resumed = true;
  }
};

class FrameCounter : public Component {
 public:
  long updates = 0;

 protected:
  void onUpdate() override { ++updates; }
};

TEST_F(WebRequestTest, RoutineResumesInTheFrameTheRequestFinishesWhileFramesGoOn) {
  Registry::global().add<Fetcher>("Fetcher");
  Registry::global().add<FrameCounter>("FrameCounter");
  Entity& e = tw->createEntity("Net");
  auto& fetcher = e.add<Fetcher>();
  auto& counter = e.add<FrameCounter>();
  fetcher.url = http.url("/ok");
  tw.step();               // the counter starts updating
  tw->time().setScale(0);  // network time is real time: a paused game still gets its answer
  // Fetch has to reach its co_await within this call. Until then the member is an empty handle,
  // which reads as done, and the loop below would end before its first pass.
  fetcher.startRoutine(fetcher.Fetch());
  // Taken after the warm-up step, so the difference counts the frames of the loop alone. Updates
  // are expected once per frame even with the time scale at zero.
  const long before = counter.updates;
  int frames = 0;
  while (!fetcher.request.isDone() && frames < 100000) {
    tw.step();
    ++frames;
    EXPECT_EQ(fetcher.resumed, fetcher.request.isDone()) << "the web step runs just before the routines";
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_TRUE(fetcher.resumed);
  EXPECT_EQ(fetcher.request.text(), "hello");
  EXPECT_GE(frames, 1);
  EXPECT_EQ(counter.updates - before, frames) << "every frame ran its updates during the request";
}

TEST_F(WebRequestTest, DroppingTheHandleStopsTheTransfer) {
  {
    WebRequest r = WebRequest::get(tw.world(), http.url("/stall"), 100);
    // Fifty frames of at least a millisecond each give the first byte time to arrive, so the
    // transfer is under way when its handle goes.
    for (int i = 0; i < 50; ++i) {
      tw.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(r.isDone());
    EXPECT_EQ(WebSystem::of(tw.world()).activeCount(), 1u);
  }
  // The end of the block destroyed the only handle and no step has run since, so the count must
  // fall at once and not in the next frame.
  EXPECT_EQ(WebSystem::of(tw.world()).activeCount(), 0u);

  WebRequest kept = WebRequest::get(tw.world(), http.url("/stall"), 100);
  tw.step();
  // An abort completes the request in the call itself, without a step. The three steps further
  // down check that nothing arriving later overwrites its error.
  kept.abort();
  EXPECT_TRUE(kept.isDone());
  EXPECT_TRUE(kept.isNetworkError());
  EXPECT_NE(kept.error().find("aborted"), std::string::npos);
  tw.step(3);
  EXPECT_EQ(kept.error().find("aborted"), 0u) << "stays as it was";
}

TEST_F(WebRequestTest, ShuttingTheWorldDownEndsRequestsInFlight) {
  // A separate world, because this test has to destroy it while the handle is still in use; the
  // one in the fixture lives until the test ends.
  auto world = std::make_unique<TestWorld>();
  WebRequest r = WebRequest::get(world->world(), http.url("/stall"), 100);
  world->step();
  EXPECT_FALSE(r.isDone());
  world.reset();
  // The handle is read after its world is gone, so a request must be finished by the shutdown and
  // stay readable without the world.
  EXPECT_TRUE(r.isDone());
  EXPECT_TRUE(r.isNetworkError());
  EXPECT_NE(r.error().find("world shut down"), std::string::npos) << r.error();
}

TEST_F(WebRequestTest, AnEmptyHandleReadsAsAFailedRequest) {
  WebRequest none;
  EXPECT_TRUE(none.isDone());
  EXPECT_TRUE(none.isNetworkError());
  EXPECT_FALSE(none.succeeded());
  EXPECT_EQ(none.texture(), nullptr);
  WebRequest moved = WebRequest::get(tw.world(), http.url("/ok"), 100);
  // The move hands over the running transfer: target goes on to receive the answer, while moved
  // reads as done straight away.
  WebRequest target = std::move(moved);
  EXPECT_TRUE(moved.isDone()) << "a moved-from handle is empty";
  stepUntilDone(tw, target);
  EXPECT_EQ(target.text(), "hello");
}

}  // namespace

TEST_F(WebRequestTest, PlayedBackAnswersStandInForTheNetwork) {
  auto& web = WebSystem::of(tw.world());
  std::vector<WebAnswer> recorded;
  // The recorder appends to the list through a reference. It is taken off again before the same
  // list is played back, so replayed answers cannot be added to it.
  web.recordAnswers([&](const WebAnswer& a) { recorded.push_back(a); });
  WebRequest text = run(WebRequest::get(tw.world(), http.url("/ok"), 1 << 20));
  WebRequest picture = run(WebRequest::getTexture(tw.world(), http.url("/picture"), 1 << 20));
  ASSERT_TRUE(text.succeeded() && picture.succeeded()) << text.error() << picture.error();
  // The first request was finished before the second began, so index 0 is the text and index 1 the
  // picture.
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[1].width, 270);
  EXPECT_TRUE(recorded[1].body.empty()) << "a picture keeps only its size";

  web.recordAnswers(nullptr);
  web.playBack(recorded);
  // With the server stopped, a successful answer can come from the recording alone.
  http.server.stop();
  WebRequest againText = WebRequest::get(tw.world(), http.url("/ok"), 1 << 20);
  WebRequest againPicture = WebRequest::getTexture(tw.world(), http.url("/picture"), 1 << 20);
  // Answered once only: the second was still open when the recording ended, and stays so.
  WebRequest unknown = WebRequest::get(tw.world(), http.url("/ok"), 1 << 20);
  // A few frames have to be enough, as there is no network to wait for.
  for (int i = 0; i < 3; ++i) tw.step();
  ASSERT_TRUE(againText.succeeded()) << againText.error();
  EXPECT_EQ(againText.text(), "hello");
  ASSERT_TRUE(againPicture.succeeded()) << againPicture.error();
  // The recorded picture has no body, so these dimensions can come only from the width and height
  // stored with the answer.
  EXPECT_EQ(againPicture.texture()->width, 270);
  EXPECT_EQ(againPicture.texture()->height, 480);
  EXPECT_FALSE(unknown.isDone());
  // A request without a recorded answer neither fails nor reaches the network. It stays open until
  // it is aborted, and only then does the count return to zero.
  unknown.abort();
  EXPECT_TRUE(unknown.isDone());
  EXPECT_EQ(WebSystem::of(tw.world()).activeCount(), 0u);
}
