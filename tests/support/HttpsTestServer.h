#pragma once
// A real HTTPS server on 127.0.0.1 for the network tests, and the certificates it needs, made
// fresh for each run so that no test depends on a file or a network outside the machine.
//
//   TestPki pki;                          // a CA and a server certificate it signed
//   HttpsTestServer server(pki);          // listening on an ephemeral port, on its own thread
//   server.SetReply({.status = 200, .body = "{}"});
//   client option caFile = pki.CaFile();  base address server.BaseAddress()
//
// Written on OpenSSL and POSIX sockets directly: a handful of canned answers is all the tests
// need, and it lets a reply stall or drop its length header on purpose. One connection at a
// time; every answer closes the connection.
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace ecto {
class Engine;
}

namespace ecto::test {

// A certificate authority (its certificate written to CaFile() in a temp folder) and a server
// certificate it signed for IP 127.0.0.1 and DNS localhost. Give two authorities of one test
// different names when both may be looked up by name (a CA folder is searched by subject).
class TestPki {
public:
    explicit TestPki(const char* caName = "Ectometer test CA");
    ~TestPki();
    TestPki(const TestPki&) = delete;
    TestPki& operator=(const TestPki&) = delete;

    const std::string& CaFile() const { return _caFile; }
    X509* ServerCert() const { return _serverCert; }
    EVP_PKEY* ServerKey() const { return _serverKey; }

private:
    std::string _dir, _caFile;
    EVP_PKEY* _caKey = nullptr;
    X509* _caCert = nullptr;
    EVP_PKEY* _serverKey = nullptr;
    X509* _serverCert = nullptr;
};

struct HttpsReply {
    int status = 200;
    std::string body{};
    bool announceLength = true;  // false: no Content-Length, the body ends when the connection does
    bool stall = false;          // read the request, then never answer (until the server stops)
    std::string extraHeaders{};  // whole header lines, each ending in "\r\n"
};

class HttpsTestServer {
public:
    explicit HttpsTestServer(const TestPki& pki);
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    bool Ok() const { return _listenFd >= 0 && _ctx != nullptr; }
    int Port() const { return _port; }
    std::string BaseAddress() const { return "https://127.0.0.1:" + std::to_string(_port); }

    void SetReply(HttpsReply reply);
    // Paths of the requests read so far ("/games/settings/ectometer").
    std::vector<std::string> Paths() const;

private:
    void Serve();
    void Handle(int fd);

    void* _ctx = nullptr;  // SSL_CTX
    int _listenFd = -1;
    int _stopPipe[2] = {-1, -1};
    int _port = 0;
    mutable std::mutex _mutex;
    HttpsReply _reply;
    std::vector<std::string> _paths;
    std::thread _thread;
};

// A port on 127.0.0.1 that refuses connections for as long as this lives: bound, never
// listening, so no other process can take it in the meantime.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return _port; }

private:
    int _fd = -1;
    int _port = 0;
};

// Runs engine frames until `done` holds or `wallSeconds` of real time have passed (the network is
// real, so the bound is real time, generous for a loaded machine). Whether `done` held.
bool StepUntil(Engine& engine, const std::function<bool()>& done, double wallSeconds = 20);

}  // namespace ecto::test
