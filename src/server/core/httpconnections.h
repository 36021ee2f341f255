// The server's HTTP connections between their requests. One thread waits on every open
// connection at once (epoll) and reads each request whole into a buffer of its connection;
// only a complete request goes to a worker, which answers it and hands the connection back.
// A connection that stands idle, or sends its request slowly, holds no worker:
//
// - an idle connection is closed after keepAliveSeconds, a request must arrive whole within
//   readTimeoutSeconds of its first byte, a reply that cannot be written on for
//   writeTimeoutSeconds ends its connection;
// - at most maxConnections are open, and maxConnectionsPerAddress from one address: a new
//   connection beyond either closes the oldest idle one (of that address), or is itself
//   closed when none is idle. Idle is as the peer sees it: its last request answered and
//   nothing of the next one read, also while the worker that answered it waits for the next
//   one or has not handed it back yet (it is closed as the worker hands it back);
// - a request of a session nobody has signed in on (the sign-in steps) may carry at most
//   maxBodyBeforeLogin bytes, refused from its head before the body is read, and one address
//   has at most maxUnauthenticatedPerAddress such requests answered at once (the others
//   wait their turn here, at most waitBeforeLoginSeconds, holding nothing else);
// - a worker that has answered a request of a signed-in session waits lingerMs for the next
//   one on the same connection and answers it too when it comes whole and plain (its length
//   given, no sign-in step): a client's calls one after another then run on one thread, the
//   one that read them, instead of passing this thread, a worker and this thread again; a
//   connection that sends nothing within lingerMs goes back here with whatever it sent;
// - such a request refused for its size is answered after refusalHoldMs, nothing more read
//   from it meanwhile, unless the peer closes first (at most maxHeldRefusals are held at
//   once; beyond, the answer goes at once): a peer sending what no client sends before
//   sign-in waits for its answer before it can try again, instead of keeping the machine busy.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace httplib {
class Stream;
}

namespace xh::server {

struct ConnectionLimits {
    int keepAliveSeconds = 5;
    int keepAliveMaxRequests = 1000;
    int readTimeoutSeconds = 10;
    int writeTimeoutSeconds = 30;
    std::size_t maxHeader = 64 * 1024;
    std::size_t maxBody = 64 * 1024 * 1024;
    std::size_t maxBodyBeforeLogin = 64 * 1024;
    int maxConnections = 10000;
    int maxConnectionsPerAddress = 2000;
    int maxUnauthenticatedPerAddress = 8;
    int waitBeforeLoginSeconds = 60; // the longest such a request waits for its turn
    int refusalHoldMs = 1000;
    int maxHeldRefusals = 1024;
    int lingerMs = 2; // 0: every connection goes back at once
};

class HttpConnections {
public:
    // Answers one request read from the stream (cpp-httplib's process_request); false when
    // the connection cannot go on.
    using Serve = std::function<bool(httplib::Stream &stream, bool closeConnection, bool &connectionClosed)>;
    // Runs a job on a worker.
    using Dispatch = std::function<void(std::function<void()>)>;
    // Whether the session named by an Authorization header has an operator signed in.
    using SignedIn = std::function<bool(const std::string &authorization)>;

    // turns, when given, counts the connections admitted and the requests read (for the
    // caller to see whether anything happened); it must outlive this.
    HttpConnections(ConnectionLimits limits, Serve serve, Dispatch dispatch, SignedIn signedIn,
                    std::atomic<std::uint64_t> *turns = nullptr);
    // Stops, closing every connection.
    ~HttpConnections();
    HttpConnections(const HttpConnections &) = delete;
    HttpConnections &operator=(const HttpConnections &) = delete;

    // Takes over an accepted socket (from any thread).
    void adopt(int fd);
    // Closes every connection that is not being answered; those being answered close when
    // their reply is written. Adopted sockets are closed from then on.
    void stop();
    // Connections open now (waiting, reading or being answered).
    int open() const;

    struct Connection;

private:
    void loop();
    void wake();
    void takeHandedBack();
    void readFrom(Connection &c);
    // Looks at what the connection has read: refuses a bad head, dispatches a complete request.
    void examine(Connection &c);
    void dispatch(Connection &c);
    void serveOnWorker(Connection *c);
    // On the worker: answers the request that lies whole in the buffer; whether the connection goes on.
    bool serveOne(Connection &c);
    // On the worker, after a reply: whether the peer's next request came whole and plain within
    // lingerMs (then it lies in the buffer, ready to be answered).
    bool nextRequestArrives(Connection &c);
    // Answers the request with the error and closes the connection, or holds it (see above).
    void refuse(Connection &c, int status, const std::string &text, bool hold = false);
    void answerHeld(Connection &c);
    void close(int fd);
    void admit(int fd);
    void sweep(std::chrono::steady_clock::time_point now);
    bool closeOldestIdle(const std::string *address);
    std::uint64_t nextTurn();
    void dispatchWaiting();

    const ConnectionLimits limits_;
    const Serve serve_;
    const Dispatch dispatch_;
    const SignedIn signedIn_;
    int epoll_ = -1;
    int wakeFd_ = -1;
    std::thread thread_;

    // Owned by the loop's thread.
    std::unordered_map<int, std::unique_ptr<Connection>> connections_;
    std::map<std::string, int> perAddress_;     // open connections by address
    std::map<std::string, int> unauthenticated_; // requests before login being answered, by address
    int held_ = 0;                               // refused connections being held
    int evicted_ = 0;                            // evicted, still with a worker (counted out of their address)
    std::atomic<std::uint64_t> turns_{0};        // admissions and requests so far, in order (workers count theirs)
    std::atomic<std::uint64_t> *turnsSeen_;      // the same, for the caller

    // Handed over to the loop.
    mutable std::mutex mutex_;
    std::vector<int> adopted_;
    std::vector<std::pair<Connection *, bool>> handedBack_; // the connection, whether it goes on
    bool stopping_ = false;
    int open_ = 0; // under mutex_
};

} // namespace xh::server
