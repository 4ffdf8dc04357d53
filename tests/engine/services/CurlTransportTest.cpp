// Requests against a small HTTP server on 127.0.0.1 run by the test itself.

#include "engine/platform/Http.h"
#include "engine/platform/services/CurlTransport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>

namespace engine::test {
namespace {

// One connection at a time; the path picks the behaviour. Stops when destroyed.
class LocalServer {
public:
    // Port 0 lets the system pick a free port, which getsockname then reads back. If bind or
    // listen fails, port_ stays 0 and no thread is started, which is why tests assert that the
    // port is not 0 before they send anything.
    LocalServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0) return;
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    // The flag is set first, then the thread is joined, and only then is the socket closed, so the
    // thread cannot poll or accept on a closed descriptor. An idle thread notices the flag within
    // one 50 ms poll.
    ~LocalServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Returns a copy made under the lock, since the server thread may be storing the next request.
    std::string lastRequest() {
        std::lock_guard lock(mutex_);
        return lastRequest_;
    }

private:
    // Waits for the socket up to 50 ms at a time so the server notices stop_.
    bool readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        while (!stop_) {
            // A result of 0 means the 50 ms passed without data, so the loop looks at stop_ again.
            // Only an error or stop_ gives false.
            int r = ::poll(&p, 1, 50);
            if (r > 0) return true;
            if (r < 0) return false;
        }
        return false;
    }
    // Serves each connection to its end before it accepts the next. Clients that come in the
    // meantime wait in the listen queue.
    void run() {
        while (readable(fd_)) {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            serve(c);
            ::close(c);
        }
    }
    void send(int c, const std::string& s) {
        size_t done = 0;
        while (done < s.size()) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
            // that hung up, as one may in the middle of a body over its limit, into an error
            // return; without it SIGPIPE would end the test process.
            ssize_t n = ::send(c, s.data() + done, s.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }
    void serve(int c) {
        std::string req;
        char buf[4096];
        // A request can arrive in pieces, so reading goes on until the blank line that ends the
        // headers.
        while (req.find("\r\n\r\n") == std::string::npos && readable(c)) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            req.append(buf, static_cast<size_t>(n));
            // A TLS client does not send that blank line. Answering as soon as the first four
            // bytes are not "GET " makes its handshake fail at once instead of leaving both sides
            // waiting.
            if (req.size() >= 4 && req.compare(0, 4, "GET ") != 0) {  // a TLS hello, say
                send(c, "HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
                return;
            }
        }
        // Reached with too little data when the server is stopped before a request came in. The
        // substr below needs at least four characters.
        if (req.size() < 4) return;
        {
            // Stored before the answer goes out, so a test that has its answer also finds its
            // request here.
            std::lock_guard lock(mutex_);
            lastRequest_ = req;
        }
        // The path starts after "GET " at index 4 and ends at the next space. For "GET /ok
        // HTTP/1.1" that space is at 7, so 3 characters are taken: "/ok".
        std::string path = req.substr(4, req.find(' ', 4) - 4);
        // With length set to false the Content-Length header is left out. The client then cannot
        // know the size beforehand and has to notice the limit while the body arrives.
        auto answer = [&](const char* status, const std::string& body, bool length = true) {
            std::string head = std::string("HTTP/1.1 ") + status + "\r\nConnection: close\r\n";
            if (length) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
            send(c, head + "\r\n" + body);
        };
        if (path == "/ok")
            answer("200 OK", "hello");
        else if (path == "/missing")
            answer("404 Not Found", "no such page");
        else if (path == "/big")
            answer("200 OK", std::string(64 * 1024, 'b'));
        else if (path == "/big-unannounced")
            answer("200 OK", std::string(64 * 1024, 'b'), false);
        else if (path == "/garbage")
            send(c, "this is not an HTTP answer at all\r\n\r\n");
        else if (path == "/slow")
            readable(c);  // says nothing until the client gives up
        else
            answer("500 Internal Server Error", "");
    }

    int fd_ = -1;
    int port_ = 0;
    // Written by the destructor's thread and read by the server thread.
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    // Guarded by mutex_.
    std::string lastRequest_;
};

class CurlTransportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CurlTransport::Install(); }
    // Runs before the fixture's members are destroyed, so requests still under way end while the
    // server is there to answer them.
    void TearDown() override { CurlTransport::WaitIdle(); }

    // Turns the asynchronous Http::Get into a blocking call and checks on the way that the
    // callback ran on another thread.
    HttpResult get(const std::string& url, size_t maxBytes = 1024, double total = 5.0) {
        HttpRequest r;
        r.url = url;
        r.maxBytes = maxBytes;
        r.connectTimeoutSeconds = 2.0;
        r.totalTimeoutSeconds = total;
        // The promise and the flag are shared with the callback, because after the 30 second guard
        // this function returns while the callback may still come.
        auto promise = std::make_shared<std::promise<HttpResult>>();
        auto caller = std::this_thread::get_id();
        // Starts as true, so the check below passes only if the callback really ran and cleared
        // it. It is written before set_value, which makes it visible once the future is ready.
        auto sameThread = std::make_shared<bool>(true);
        Http::Get(r, [promise, caller, sameThread](const HttpResult& res) {
            *sameThread = std::this_thread::get_id() == caller;
            promise->set_value(res);
        });
        auto future = promise->get_future();
        // A guard against a hang, far beyond every time-out used here.
        if (future.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            ADD_FAILURE() << "no answer for " << url;
            return {};
        }
        CurlTransport::WaitIdle();
        EXPECT_FALSE(*sameThread) << "the callback runs on the worker";
        return future.get();
    }
    LocalServer server;
};

TEST_F(CurlTransportTest, SuccessCarriesTheBodyAndSendsNoCacheHeaders) {
    ASSERT_NE(server.port(), 0);
    HttpResult r = get(server.url("/ok"));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello");
    EXPECT_TRUE(r.error.empty());
    std::string req = server.lastRequest();
    EXPECT_NE(req.find("Cache-Control: no-cache"), std::string::npos) << req;
    EXPECT_NE(req.find("Pragma: no-cache"), std::string::npos) << req;
}

// status is the HTTP status the result should still carry, 0 when no valid answer came. says is a
// part of the expected error text.
struct FailCase {
    const char* path;
    size_t maxBytes;
    double total;
    int status;
    const char* says;
};

class CurlFailureTest : public CurlTransportTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(CurlFailureTest, FailsWithAReason) {
    ASSERT_NE(server.port(), 0);
    const FailCase c = GetParam();
    HttpResult r = get(server.url(c.path), c.maxBytes, c.total);
    EXPECT_FALSE(r.ok) << c.path;
    EXPECT_EQ(r.status, c.status) << c.path;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.path << ": " << r.error;
}

// "/error" is not a path the server knows, so it gets the 500 answer. The big bodies are 65536
// bytes against a limit of 1024, and they keep status 200 although the request fails. "imeout"
// matches the word with a small or a capital first letter.
INSTANTIATE_TEST_SUITE_P(Answers, CurlFailureTest,
                         ::testing::Values(FailCase{"/missing", 1024, 5.0, 404, "HTTP status 404"},
                                           FailCase{"/error", 1024, 5.0, 500, "HTTP status 500"},
                                           FailCase{"/big", 1024, 5.0, 200, "larger than 1024 bytes"},
                                           FailCase{"/big-unannounced", 1024, 5.0, 200,
                                                    "larger than 1024 bytes"},
                                           FailCase{"/slow", 1024, 0.3, 0, "imeout"},
                                           FailCase{"/garbage", 1024, 5.0, 0, "HTTP/0.9"}));

TEST_F(CurlTransportTest, NothingListeningFailsFast) {
    int port;
    {
        // Lives only for this block. Its destructor closes the socket, which leaves a port number
        // that was valid a moment ago and now has no listener.
        LocalServer gone;
        port = gone.port();
    }
    HttpResult r = get("http://127.0.0.1:" + std::to_string(port) + "/ok");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(CurlTransportTest, AFailingTlsHandshakeIsAFailureNotAHang) {
    ASSERT_NE(server.port(), 0);
    // The server speaks plain HTTP, so it answers the TLS hello with a 400 that the client cannot
    // read as a handshake.
    HttpResult r = get("https://127.0.0.1:" + std::to_string(server.port()) + "/ok");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error.find("SSL"), std::string::npos) << r.error;
}

TEST_F(CurlTransportTest, BadTimeOutsAreRefused) {
    // The server would answer this path, so the failure comes from the negative total time-out
    // alone.
    HttpResult r = get(server.url("/ok"), 1024, -1.0);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("time-outs"), std::string::npos) << r.error;
}

TEST_F(CurlTransportTest, ManyRequestsAtOnceAllAnswer) {
    std::atomic<int> answered{0}, ok{0};
    for (int i = 0; i < 16; ++i) {
        HttpRequest r;
        r.url = server.url("/ok");
        Http::Get(r, [&](const HttpResult& res) {
            ok += res.ok;
            ++answered;
        });
    }
    // The callbacks hold references to the two local counters, so the wait is also what keeps
    // those counters alive until the last callback has run.
    CurlTransport::WaitIdle();
    EXPECT_EQ(answered, 16);
    EXPECT_EQ(ok, 16);
}

}  // namespace
}  // namespace engine::test
