#include "web/UploadToHelper.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "store/DiagnosticLog.h"
#include "support/HelperScriptServer.h"
#include "support/SmtpTestServer.h"
#include "support/TestSession.h"

namespace tb::test {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kPassword = "hs pw 1";

// Bytes that compress well but not to nothing, with every byte value in them.
std::string FileBytes(size_t n) {
  std::string bytes;
  for (size_t i = 0; i < n; ++i) bytes += static_cast<char>(i % 7 == 0 ? i % 256 : 'a' + i % 5);
  return bytes;
}

// A port nothing listens on: bound once by us, then let go.
int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

class UploadToHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.Load(SimpleSettings(1));
    file = t.Root() + "propinfo.php";
    t.dir.Write("root/propinfo.php", FileBytes(10000));
  }

  // The diagnostic log with each line's time, user and computer dropped, and the
  // elapsed milliseconds shown as N.
  std::string Log() const {
    std::string prefix = LogLine(t.session, "");
    prefix.resize(prefix.size() - 2);
    std::string log = t.dir.Read("root/Cotlyn.log");
    for (size_t at; (at = log.find(prefix)) != std::string::npos;) log.erase(at, prefix.size());
    const std::string mark = "Elapsed=";
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
      size_t end = at + mark.size();
      while (end < log.size() && log[end] >= '0' && log[end] <= '9') ++end;
      if (end > at + mark.size() && log.compare(end, 3, " mS") == 0) log.replace(at, end - at, "Elapsed=N");
    }
    return log;
  }

  // Only the headers the upload sets itself, in the order they arrived.
  static Headers Ours(const Headers& all) {
    Headers ours;
    for (const auto& h : all)
      if (h.first.rfind("XHR", 0) == 0 || h.first == "Content-Type") ours.push_back(h);
    return ours;
  }

  TestSession t;
  TrustTestServers trust;
  std::string file;
};

TEST_F(UploadToHelperTest, SendsItsHeadersInOrderAndTheServerStoresTheFile) {
  struct Case {
    bool compress;
    std::string script, password;
    Headers expected;
  };
  const std::vector<Case> cases = {
      {false, "", kPassword,
       {{"XHRAUTH", kPassword}, {"XHRFN", "propinfo.php"}, {"XHRDL", "10000"},
        {"Content-Type", "application/octet-stream"}}},
      {true, "insertrates.php", kPassword,
       {{"XHRAUTH", kPassword}, {"XHRFN", "propinfo.php"}, {"XHRDL", "10000"}, {"XHRIS", "insertrates.php"},
        {"Content-Type", "application/octet-stream"}, {"XHRCOMP", "TRUE"}}},
      // An empty password is still a header, empty.
      {false, "TA-upload-calendar.php", "",
       {{"XHRAUTH", ""}, {"XHRFN", "propinfo.php"}, {"XHRDL", "10000"}, {"XHRIS", "TA-upload-calendar.php"},
        {"Content-Type", "application/octet-stream"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script + (c.compress ? " compressed" : " plain"));
    HelperScriptServer server(true, c.password);
    ASSERT_TRUE(server.Started()) << server.Log();
    ASSERT_TRUE(UploadToHelper(t.session, server.Url(), file, c.password, c.compress, c.script)) << Log();
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["outcome"], "stored");
    EXPECT_EQ(Ours(server.Headers(0)), c.expected);
    EXPECT_EQ(server.Stored("propinfo.php"), FileBytes(10000));
    EXPECT_NE(Log().find("Upload OK. File=" + file + " URL=" + server.Url() + " Elapsed=N mS File stored. success.\r\n"),
              std::string::npos)
        << Log();
    if (c.compress) {
      EXPECT_LT(requests[0]["body_length"].get<size_t>(), 5000u);
    } else {
      EXPECT_EQ(requests[0]["body_length"], 10000);
    }
  }
  EXPECT_EQ(Log().find(kPassword), std::string::npos) << "the password reached the log";
}

TEST_F(UploadToHelperTest, TheBodyIsOneZlibStreamAtTheBestLevel) {
  HelperScriptServer server(true);
  ASSERT_TRUE(server.Started()) << server.Log();
  ASSERT_TRUE(UploadToHelper(t.session, server.Url(), file, kPassword, true)) << Log();
  // As long as what compress2 makes of it at level 9 (the server checked it inflates to the file).
  const std::string bytes = FileBytes(10000);
  uLongf size = compressBound(bytes.size());
  std::string expected(size, '\0');
  ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(expected.data()), &size,
                      reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), 9),
            Z_OK);
  EXPECT_EQ(server.Requests().at(0)["body_length"], size);
}

TEST_F(UploadToHelperTest, AnAnswerOtherThan200WithSuccessIsAFailureWithItsTextInTheLog) {
  HelperScriptServer server(true);
  ASSERT_TRUE(server.Started()) << server.Log();
  struct Case {
    std::string path, password, rcAndText;
  };
  const std::vector<Case> cases = {
      {"/missing", kPassword, "RC=404|<html><body>404 Not Found</body></html>"},
      {"/broken", kPassword, "RC=200|<html><body>PHP Warning: disk full</body></html>"},
      // A redirect is not followed: the password goes to no other address.
      {"/moved", kPassword, "RC=302|Moved"},
      {"/helper.php", "not it", "RC=403|Wrong password."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const size_t before = server.Requests().size();
    EXPECT_FALSE(UploadToHelper(t.session, server.Url(c.path), file, c.password, false));
    EXPECT_EQ(server.Requests().size(), before + 1);
    const std::string rc = c.rcAndText.substr(0, c.rcAndText.find('|'));
    const std::string text = c.rcAndText.substr(c.rcAndText.find('|') + 1);
    const std::string line =
        "XHR-ERROR. " + rc + " File=" + file + " URL=" + server.Url(c.path) + " Elapsed=N mS\r\n" + text + "\r\n";
    EXPECT_NE(Log().find(line), std::string::npos) << Log();
  }
  EXPECT_EQ(server.Requests().size(), cases.size()) << "a redirect was followed";
}

TEST_F(UploadToHelperTest, TransportFailuresAreLoggedWithTheirCode) {
  const std::string unreachable = "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/helper.php";
  EXPECT_FALSE(UploadToHelper(t.session, unreachable, file, kPassword, false));
  EXPECT_EQ(Log(), "XHR-Upload Exception, class=TransferError RC=12029 Message=ERROR_INTERNET_CANNOT_CONNECT\r\n"
                   " File=" + file + " URL=" + unreachable + "\r\n");

  // A server this machine does not trust gets nothing, not even the password.
  HelperScriptServer server(true);
  ASSERT_TRUE(server.Started()) << server.Log();
  unsetenv("COTLYN_CA_FILE");
  EXPECT_FALSE(UploadToHelper(t.session, server.Url(), file, kPassword, false));
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_NE(Log().find("class=TransferError RC=0 Message="), std::string::npos) << Log();
}

TEST_F(UploadToHelperTest, AServerThatStopsAnsweringIsGivenUp) {
  HelperScriptServer server(true);
  ASSERT_TRUE(server.Started()) << server.Log();
  setenv("COTLYN_HTTP_TIMEOUT", "2", 1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(UploadToHelper(t.session, server.Url("/stall"), file, kPassword, false));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(Log().rfind("XHR-Upload Exception, class=TransferError RC=0 Message=", 0), 0u) << Log();
}

TEST_F(UploadToHelperTest, AMissingFileIsLoggedAndNothingIsSent) {
  HelperScriptServer server(true);
  ASSERT_TRUE(server.Started()) << server.Log();
  const std::string missing = t.Root() + "ratequery.php";
  EXPECT_FALSE(UploadToHelper(t.session, server.Url(), missing, kPassword, true, "insertrates.php"));
  EXPECT_EQ(Log(), "XHR-Upload Exception, class=FileError\rMessage=No such file or directory File=" + missing +
                       " URL=" + server.Url() + "\r\n");
  EXPECT_TRUE(server.Requests().empty());
}

TEST(HelperUrlRefusal, APasswordGoesInClearOnlyToThisMachine) {
  struct Case {
    std::string url, password;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {"https://www.example.com/cgi/helper.php", kPassword, true},
      {"HTTPS://www.example.com/helper.php", kPassword, true},
      {"http://www.example.com/helper.php", "", true},
      {"http://www.example.com/helper.php", kPassword, false},
      {"http://127.0.0.1:8080/helper.php", kPassword, true},
      {"http://[::1]/helper.php", kPassword, true},
      {"http://LocalHost/helper.php", kPassword, true},
      {"http://127.0.0.1.example.com/helper.php", kPassword, false},
      {"http://localhost.example.com/helper.php", kPassword, false},
      {"http://10.0.0.2/helper.php", kPassword, false},
      {"http://office:secret@www.example.com/helper.php", "", false},  // a login in the address
      {"ftp://www.example.com/helper.php", "", false},
      {"file:///etc/passwd", "", false},
      {"www.example.com/helper.php", "", false},
      {"http://", "", false},
      {"", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HelperUrlRefusal(c.url, c.password).empty(), c.allowed) << c.url << " with \"" << c.password << '"';
}

TEST_F(UploadToHelperTest, ARefusedRequestIsLoggedWithoutItsSecrets) {
  HelperScriptServer server(false);
  ASSERT_TRUE(server.Started()) << server.Log();
  // In clear to this machine is allowed: the test servers and a local web server.
  EXPECT_TRUE(UploadToHelper(t.session, server.Url(), file, kPassword, false)) << Log();

  const std::string other = "http://www.example.com/helper.php";
  const std::string login = "http://office:secret@127.0.0.1:" + std::to_string(server.Port()) + "/x.php";
  // A login written into the address is masked in the log.
  EXPECT_TRUE(UploadToHelper(t.session, login, file, kPassword, false)) << Log();
  EXPECT_FALSE(UploadToHelper(t.session, other, file, kPassword, false));
  EXPECT_FALSE(UploadToHelper(t.session, "ftp://www.example.com/x", file, "", false));
  // A line break in a header would start a header of its own.
  EXPECT_FALSE(UploadToHelper(t.session, server.Url(), file, "pw\r\nXHRIS: evil.php", false));
  EXPECT_EQ(server.Requests().size(), 2u);

  const std::string log = Log();
  EXPECT_NE(log.find("XHR-Upload Exception, class=RequestError RC=0 Message=A password is not sent in clear over "
                     "http to another machine: use https\r\n File=" + file + " URL=" + other + "\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Message=The helper script address must start with http:// or https://"), std::string::npos);
  EXPECT_NE(log.find("Message=A request header may not hold a line break"), std::string::npos);
  EXPECT_EQ(log.find(kPassword), std::string::npos);
  EXPECT_EQ(log.find("evil"), std::string::npos);
  EXPECT_NE(log.find("URL=http://office:***@127.0.0.1:"), std::string::npos);
  EXPECT_EQ(log.find("secret"), std::string::npos);
}

}  // namespace
}  // namespace tb::test
