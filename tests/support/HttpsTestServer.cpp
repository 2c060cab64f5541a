/*
 * Gives client tests a local HTTPS peer: a throwaway certificate authority, a server with a
 * certificate for loopback, and a port that refuses connections. The server runs on its own thread
 * and handles one connection at a time, answering with the reply last set. That thread and the
 * test share the reply and the list of requested paths under _mutex, and a pipe wakes the thread
 * when it has to stop. Meanwhile StepUntil keeps the engine stepping on the test's side until the
 * answer has arrived.
 */
#include "tests/support/HttpsTestServer.h"

#include "platform/core/Engine.h"

#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace ecto::test {

namespace {

// Throws with the failed step in the text, for example "test PKI: mkdtemp failed".
void Require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test PKI: ") + what + " failed");
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context names issuer and subject, which "hash" and "keyid" need to work out their key
    // identifiers.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Require(ext != nullptr, "certificate extension");
    // X509_add_ext stores a copy, so the extension is still this function's to free.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A certificate for `key` named `commonName`, signed by `issuerKey` (itself when issuer is null).
X509* MakeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool ca) {
    X509* cert = X509_new();
    Require(cert != nullptr, "X509_new");
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // With the top bit clear the serial fits in 16 encoded bytes; a set bit would need a leading
    // zero byte. For example, 0x9c becomes 0x1c.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert));
    BN_free(bn);
    // Validity starts an hour in the past, so a slightly different clock does not find the
    // certificate not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 2 * 24 * 3600);
    // Must precede the extensions, because the "hash" identifier is computed from the public key.
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : cert;
    if (ca) {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        AddExtension(cert, signer, NID_subject_key_identifier, "hash");
    } else {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert, signer, NID_key_usage, "critical,digitalSignature");
        AddExtension(cert, signer, NID_ext_key_usage, "serverAuth");
        AddExtension(cert, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        AddExtension(cert, signer, NID_authority_key_identifier, "keyid");
    }
    // Signing comes last since the signature covers every field and extension set above.
    Require(X509_sign(cert, issuerKey, EVP_sha256()) > 0, "X509_sign");
    return cert;
}

}  // namespace

TestPki::TestPki(const char* caName) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ecto-pki-XXXXXX";
    Require(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    _dir = pattern;
    _caFile = _dir + "/ca.pem";

    _caKey = EVP_EC_gen("P-256");
    _serverKey = EVP_EC_gen("P-256");
    Require(_caKey && _serverKey, "key generation");
    // The authority is made first and signs itself; the server certificate then takes its issuer
    // name and key identifier from it.
    _caCert = MakeCert(_caKey, caName, nullptr, _caKey, true);
    _serverCert = MakeCert(_serverKey, "localhost", _caCert, _caKey, false);

    // Only the authority's certificate goes to disk, for a client to trust; both private keys stay
    // in memory.
    FILE* f = std::fopen(_caFile.c_str(), "w");
    Require(f != nullptr, "writing the CA file");
    PEM_write_X509(f, _caCert);
    std::fclose(f);
}

TestPki::~TestPki() {
    X509_free(_serverCert);
    X509_free(_caCert);
    EVP_PKEY_free(_serverKey);
    EVP_PKEY_free(_caKey);
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
}

HttpsTestServer::HttpsTestServer(const TestPki& pki) {
    // A client that gives up part-way (a body over its cap) must not kill the test binary.
    std::signal(SIGPIPE, SIG_IGN);

    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx) return;
    // The context takes its own references to the certificate and key.
    if (SSL_CTX_use_certificate(ctx, pki.ServerCert()) != 1 || SSL_CTX_use_PrivateKey(ctx, pki.ServerKey()) != 1) {
        SSL_CTX_free(ctx);
        return;
    }
    _ctx = ctx;

    _listenFd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below, so parallel
    // test runs do not collide.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (_listenFd < 0 || bind(_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(_listenFd, 8) != 0 || getsockname(_listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
        pipe(_stopPipe) != 0) {
        if (_listenFd >= 0) close(_listenFd);
        _listenFd = -1;
        return;
    }
    _port = ntohs(addr.sin_port);
    // Started last, because Serve() uses the context, the socket and the pipe without a lock.
    _thread = std::thread([this] { Serve(); });
}

HttpsTestServer::~HttpsTestServer() {
    if (_thread.joinable()) {
        // One byte wakes the thread from poll. The join has to come before the descriptors are
        // closed and the context is freed, as the thread may still be using them.
        char stop = 'x';
        (void)!write(_stopPipe[1], &stop, 1);
        _thread.join();
    }
    for (int fd : _stopPipe)
        if (fd >= 0) close(fd);
    if (_listenFd >= 0) close(_listenFd);
    SSL_CTX_free(static_cast<SSL_CTX*>(_ctx));
}

// Applies to requests answered from now on; a connection that has already copied its reply keeps
// the old one.
void HttpsTestServer::SetReply(HttpsReply reply) {
    std::lock_guard lock(_mutex);
    _reply = std::move(reply);
}

std::vector<std::string> HttpsTestServer::Paths() const {
    std::lock_guard lock(_mutex);
    return _paths;
}

void HttpsTestServer::Serve() {
    for (;;) {
        pollfd fds[2] = {{_listenFd, POLLIN, 0}, {_stopPipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        // Checked before the listening socket, so a waiting connection cannot delay the stop.
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        int fd = accept(_listenFd, nullptr, nullptr);
        if (fd < 0) continue;
        // A client that stops talking mid-handshake must not hold the server forever.
        timeval limit{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        Handle(fd);
        close(fd);
    }
}

void HttpsTestServer::Handle(int fd) {
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(_ctx));
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) != 1) {
        ERR_clear_error();
        SSL_free(ssl);
        return;
    }
    std::string request;
    char buf[4096];
    // Reads up to the blank line that ends the headers, or until about 64 KiB have arrived. A
    // request body is not waited for.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0) break;
        request.append(buf, static_cast<std::size_t>(n));
    }
    HttpsReply reply;
    {
        std::lock_guard lock(_mutex);
        const std::size_t start = request.find(' ');
        // In "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so 6 characters from index 4 are
        // stored: "/a?x=1". A request without two spaces is not recorded. Storing happens before
        // the reply goes out, so a client that has its answer can count on the path being listed.
        const std::size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
        if (end != std::string::npos) _paths.push_back(request.substr(start + 1, end - start - 1));
        reply = _reply;
    }
    if (reply.stall) {
        // Until the client hangs up or the server stops.
        pollfd fds[2] = {{fd, POLLIN, 0}, {_stopPipe[0], POLLIN, 0}};
        // The stop byte is left unread in the pipe, so the next poll in Serve() sees it too and
        // ends the thread.
        while (poll(fds, 2, -1) < 0) {}
    } else {
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Test\r\nConnection: close\r\n";
        // extraHeaders goes in as given, so each header in it must bring its own \r\n.
        head += "Content-Type: application/json\r\n" + reply.extraHeaders;
        // Without a length, the client can only tell the end of the body by the connection
        // closing.
        if (reply.announceLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        head += "\r\n";
        std::string all = head + reply.body;
        std::size_t sent = 0;
        while (sent < all.size()) {
            int n =
                SSL_write(ssl, all.data() + sent, static_cast<int>(std::min<std::size_t>(all.size() - sent, 16384)));
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        // The TLS close notice is sent only after a complete reply, so a client can tell a
        // broken-off one from a finished one.
        if (sent == all.size()) SSL_shutdown(ssl);
    }
    // OpenSSL keeps its error queue per thread; leftovers here could be mistaken for errors of the
    // next connection.
    ERR_clear_error();
    SSL_free(ssl);
}

bool StepUntil(Engine& engine, const std::function<bool()>& done, double wallSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    // The condition is tested before the time limit and before any step, so one that already holds
    // returns true without advancing the engine. The limit is real time, not engine time.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine.Step();
        // Yield the core to the server thread: frames here cost no real time of their own.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

RefusingPort::RefusingPort() {
    // Bound but never put into listening: connections to the port are refused, while holding the
    // socket keeps other programs from taking the port.
    _fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (_fd >= 0 && bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        _port = ntohs(addr.sin_port);
    }
}

RefusingPort::~RefusingPort() {
    if (_fd >= 0) close(_fd);
}

}  // namespace ecto::test
