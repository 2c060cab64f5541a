// The HTTPS client against a real server on 127.0.0.1 with a CA made for the run: answers
// arrive on later frames without the frame ever waiting, and every way an exchange can go wrong
// ends the request failed, with no body, recorded, and with the engine still running.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/net/HttpClient.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/RecordedEvents.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

class HttpClientTest : public ::testing::Test {
protected:
    test::TestPki pki;
    test::HttpsTestServer server{pki};
    test::TestEngine t;
    Engine& e = t.engine;

    void SetUp() override {
        ASSERT_TRUE(server.Ok());
        e.Recorder().SetEnabled(true);
    }
    HttpOptions Trusting() const { return HttpOptions{.caFile = pki.CaFile()}; }
    void Finish(const std::shared_ptr<HttpRequest>& r) {
        ASSERT_TRUE(test::StepUntil(e, [&] { return r->IsDone(); })) << "request never finished";
    }
    // The "http" events recorded so far.
    std::vector<nlohmann::json> HttpEvents() { return test::TakeEvents(e, "http"); }
};

TEST_F(HttpClientTest, AnswerArrivesOnALaterFrameAndIsRecorded) {
    server.SetReply({.status = 200, .body = R"({"version":1})"});
    HttpClient client(e, Trusting());
    const std::string url = server.BaseAddress() + "/games/settings/ectometer";
    auto r = client.Get(url);
    EXPECT_FALSE(r->IsDone());
    EXPECT_TRUE(client.Busy());
    EXPECT_TRUE(e.HasPendingAsync());  // the driver's sync waits for it

    Finish(r);
    EXPECT_TRUE(r->Succeeded()) << r->Error();
    EXPECT_EQ(r->Status(), 200);
    EXPECT_EQ(r->Body(), R"({"version":1})");
    EXPECT_FALSE(e.HasPendingAsync());
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/games/settings/ectometer"});
    auto events = HttpEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["url"], url);
    EXPECT_EQ(events[0]["result"], "ok");
}

struct FailureCase {
    const char* name;
    test::HttpsReply reply;
    const char* error;  // the request's error text contains this
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class HttpClientFailureTest : public HttpClientTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HttpClientFailureTest, FailsWithoutABody) {
    server.SetReply(GetParam().reply);
    HttpClient client(e, Trusting());
    auto r = client.Get(server.BaseAddress() + "/x");
    Finish(r);
    EXPECT_FALSE(r->Succeeded());
    EXPECT_NE(r->Error().find(GetParam().error), std::string::npos) << r->Error();
    EXPECT_EQ(r->Body(), "");
    auto events = HttpEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["result"], r->Error());
    t.Frames(3);  // and the engine carries on
}

const std::string kOverCap((std::size_t{1} << 20) + 1, 'x');

INSTANTIATE_TEST_SUITE_P(
    Answers, HttpClientFailureTest,
    ::testing::Values(FailureCase{"NotFound", {.status = 404, .body = R"({"version":9,"data":{}})"}, "HTTP status 404"},
                      FailureCase{"ServerError", {.status = 500, .body = "oops"}, "HTTP status 500"},
                      FailureCase{"AnnouncedOverCap", {.status = 200, .body = kOverCap}, "body over 1048576 bytes"},
                      FailureCase{"UnannouncedOverCap",
                                  {.status = 200, .body = kOverCap, .announceLength = false},
                                  "body over 1048576 bytes"},
                      FailureCase{"RedirectToPlainHttp",
                                  {.status = 302, .extraHeaders = "Location: http://127.0.0.1:9/x\r\n"},
                                  "Protocol \"http\" not supported"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, ABodyOfExactlyTheCapIsKept) {
    server.SetReply({.status = 200, .body = std::string(std::size_t{1} << 20, 'y'), .announceLength = false});
    HttpClient client(e, Trusting());
    auto r = client.Get(server.BaseAddress() + "/x");
    Finish(r);
    EXPECT_TRUE(r->Succeeded()) << r->Error();
    EXPECT_EQ(r->Body().size(), std::size_t{1} << 20);
}

TEST_F(HttpClientTest, ACertificateFromAnUntrustedAuthorityGetsNoRequest) {
    test::TestPki stranger;
    test::HttpsTestServer impostor{stranger};
    ASSERT_TRUE(impostor.Ok());
    HttpClient client(e, Trusting());
    auto r = client.Get(impostor.BaseAddress() + "/games/settings/ectometer");
    Finish(r);
    EXPECT_FALSE(r->Succeeded());
    EXPECT_EQ(r->Status(), 0);
    EXPECT_TRUE(impostor.Paths().empty()) << "the request went out over an unverified connection";
}

// An authority's certificate put, for one test, where OpenSSL looks it up in a CA folder: the
// file named by its subject hash. The key that signed it is gone with its TestPki, so a copy
// left behind by a crash can vouch for nothing.
class PlantedAuthority {
public:
    PlantedAuthority(const std::string& folder, const std::string& caPemFile) {
        std::FILE* in = std::fopen(caPemFile.c_str(), "r");
        X509* ca = in ? PEM_read_X509(in, nullptr, nullptr, nullptr) : nullptr;
        if (in) std::fclose(in);
        if (!ca) return;
        char name[32];
        std::snprintf(name, sizeof name, "%08lx.0", X509_subject_name_hash(ca));
        X509_free(ca);
        for (int n = 0; n < 10 && _path.empty(); ++n) {
            std::string candidate = folder + "/" + name;
            candidate.back() = static_cast<char>('0' + n);
            if (std::filesystem::exists(candidate)) continue;
            std::error_code ec;
            std::filesystem::copy_file(caPemFile, candidate, ec);
            if (!ec) _path = candidate;
        }
    }
    ~PlantedAuthority() {
        if (!_path.empty()) std::filesystem::remove(_path);
    }
    bool Planted() const { return !_path.empty(); }

private:
    std::string _path;
};

TEST_F(HttpClientTest, AGivenAuthorityFileIsTrustedAloneNotBesideTheSystemFolder) {
    // A server whose authority sits in the CA folder libcurl searches by default.
    const curl_version_info_data* curl = curl_version_info(CURLVERSION_NOW);
    if (!curl->capath || access(curl->capath, W_OK) != 0)
        GTEST_SKIP() << "libcurl has no default CA folder here, or it is not writable (run as root to attack it)";
    test::TestPki system("Another authority the system trusts");
    test::HttpsTestServer systemSigned{system};
    ASSERT_TRUE(systemSigned.Ok());
    PlantedAuthority planted(curl->capath, system.CaFile());
    ASSERT_TRUE(planted.Planted());

    HttpClient defaults(e);  // the system's store: the planted authority is trusted
    auto viaSystem = defaults.Get(systemSigned.BaseAddress() + "/x");
    Finish(viaSystem);
    ASSERT_TRUE(viaSystem->Succeeded()) << "the planted authority is not where libcurl looks: " << viaSystem->Error();

    HttpClient client(e, Trusting());  // the app's own authority file
    auto r = client.Get(systemSigned.BaseAddress() + "/games/settings/ectometer");
    Finish(r);
    EXPECT_FALSE(r->Succeeded()) << "a certificate from the system's folder passed although a CA file was given";
    EXPECT_EQ(systemSigned.Paths().size(), 1u) << "only the request that trusted the system went out";
    auto own = client.Get(server.BaseAddress() + "/x");
    Finish(own);
    EXPECT_TRUE(own->Succeeded()) << own->Error();
}

TEST_F(HttpClientTest, WithoutTheTestAuthorityTheServerIsNotTrusted) {
    HttpClient client(e);  // the system's store knows nothing of the run's CA
    auto r = client.Get(server.BaseAddress() + "/x");
    Finish(r);
    EXPECT_FALSE(r->Succeeded());
    EXPECT_TRUE(server.Paths().empty());
}

TEST_F(HttpClientTest, ARefusedConnectionFails) {
    test::RefusingPort closed;
    ASSERT_NE(closed.Port(), 0);
    HttpClient client(e, Trusting());
    auto r = client.Get("https://127.0.0.1:" + std::to_string(closed.Port()) + "/x");
    Finish(r);
    EXPECT_FALSE(r->Succeeded());
    EXPECT_FALSE(r->Error().empty());
}

TEST_F(HttpClientTest, PlainHttpIsRefusedAtOnceWithoutTheNetwork) {
    HttpClient client(e, Trusting());
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/x";
    auto r = client.Get(url);
    EXPECT_TRUE(r->IsDone());
    EXPECT_FALSE(r->Succeeded());
    EXPECT_FALSE(client.Busy());
    EXPECT_EQ(e.GetLog().Lines().back(), "HttpClient: not fetching " + url + ": only https:// addresses are fetched");
    t.Frames(5);
    EXPECT_TRUE(server.Paths().empty());
}

TEST_F(HttpClientTest, ARefusedAddressIsLoggedAndRecordedWithoutItsUserInformation) {
    HttpClient client(e, Trusting());
    const std::string port = std::to_string(server.Port());
    auto r = client.Get("http://me:hunter2@127.0.0.1:" + port + "/x");
    EXPECT_FALSE(r->Succeeded());
    EXPECT_EQ(e.GetLog().Lines().back(),
              "HttpClient: not fetching http://127.0.0.1:" + port + "/x: only https:// addresses are fetched");
    auto events = HttpEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["url"], "http://127.0.0.1:" + port + "/x");
}

TEST_F(HttpClientTest, AStalledServerEndsAtTheOverallTimeOutWhileFramesRunOn) {
    server.SetReply({.stall = true});
    HttpClient client(e, HttpOptions{.caFile = pki.CaFile(), .totalTimeoutSeconds = 1});
    auto r = client.Get(server.BaseAddress() + "/x");
    const int64_t before = e.Frame();
    Finish(r);
    EXPECT_FALSE(r->Succeeded());
    EXPECT_NE(r->Error().find("imeout"), std::string::npos) << r->Error();
    // Frames kept coming while the server said nothing: the client never blocks a frame.
    EXPECT_GT(e.Frame() - before, 10);
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsWhatIsUnderWay) {
    server.SetReply({.stall = true});
    auto client = std::make_unique<HttpClient>(e, Trusting());
    auto r = client->Get(server.BaseAddress() + "/x");
    ASSERT_TRUE(test::StepUntil(e, [&] { return !server.Paths().empty(); }));
    client.reset();
    ASSERT_TRUE(r->IsDone());  // the caller still holds it; it reads as failed, not dangling
    EXPECT_EQ(r->Error(), "cancelled");
    EXPECT_FALSE(e.HasPendingAsync());
    t.Frames(5);
    auto events = HttpEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["result"], "cancelled");
}

}  // namespace
}  // namespace ecto
