// The port a benchmark's server listens on: the one given (--port N on the command line, or
// the environment variable XH_BENCH_PORT), else 0 for a free one that the system picks. The
// benchmark prints the port it got.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace xh::bench {

inline int PortGiven(int argc, char **argv)
{
    const auto parse = [](const char *text) {
        char *end = nullptr;
        const long port = std::strtol(text, &end, 10);
        if (!text[0] || *end || port < 1 || port > 65535) {
            std::fprintf(stderr, "not a port: %s\n", text);
            std::exit(2);
        }
        return int(port);
    };
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "--port needs a number\n");
                std::exit(2);
            }
            return parse(argv[i + 1]);
        }
        if (std::strncmp(argv[i], "--port=", 7) == 0)
            return parse(argv[i] + 7);
    }
    const QByteArray env = qgetenv("XH_BENCH_PORT");
    return env.isEmpty() ? 0 : parse(env.constData());
}

// Sets up the test server the benchmark makes (TestServer reads these): the port given, as
// XH_TEST_PORTS (without one it takes a free port), and kept-alive connections held as long
// as xhserver holds them by default (5 s; tests use 1 s so that their servers stop quickly),
// so that a connection left idle by a slow step of the benchmark is still open when the
// client uses it again.
inline void SetUpBenchServer(int argc, char **argv)
{
    if (const int port = PortGiven(argc, argv))
        qputenv("XH_TEST_PORTS", QByteArray::number(port));
    qputenv("XH_TEST_KEEPALIVE", "5");
}

} // namespace xh::bench
