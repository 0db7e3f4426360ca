// A real HTTP (or HTTPS) server on 127.0.0.1 for the web-transfer tests, on a port the system
// picks, run on a thread of its own until the object goes. It counts the requests it served and
// keeps the headers of the last one. The HTTPS form uses a self-signed certificate for
// 127.0.0.1 made at run time into a temporary folder (key and certificate die with the test).
#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib
{
class Server;
}

class LoopbackHttpServer
{
public:
    // tls: serve HTTPS with a certificate made for the test.
    explicit LoopbackHttpServer(bool tls = false);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool IsRunning() const { return m_Port > 0; }
    int Port() const { return m_Port; }
    // "http://127.0.0.1:<port><path>" (https for a TLS server).
    std::string URL(const std::string& path) const;
    httplib::Server& Routes() { return *m_Server; }
    // Call before the first request: routes are fixed once the server listens.
    void Start();

    int RequestCount() const { return m_Requests.load(); }
    std::map<std::string, std::string> LastRequestHeaders();
    std::string LastRequestBody();
    // The PEM certificate of a TLS server (a trust anchor for the client).
    const std::string& CertificatePath() const { return m_CertificatePath; }

    // A port on 127.0.0.1 that nothing listens on.
    static int UnusedPort();

private:
    std::unique_ptr<httplib::Server> m_Server;
    std::thread m_Thread;
    int m_Port = 0;
    bool m_Tls;
    std::atomic<int> m_Requests{0};
    std::mutex m_Mutex;
    std::map<std::string, std::string> m_LastHeaders;
    std::string m_LastBody;
    std::string m_Folder;
    std::string m_CertificatePath;
};
