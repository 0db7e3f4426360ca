#include "tests/Common/LoopbackHttpServer.h"
#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// A P-256 key and a self-signed certificate for 127.0.0.1, valid for a day, written as PEM.
bool MakeCertificate(const std::string& certificatePath, const std::string& keyPath)
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (key == nullptr)
        return false;
    X509* certificate = X509_new();
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    for (const char* extension : {"subjectAltName=IP:127.0.0.1", "basicConstraints=critical,CA:TRUE"})
    {
        const char* equals = std::strchr(extension, '=');
        const std::string nameText(extension, equals);
        X509_EXTENSION* made = X509V3_EXT_conf(nullptr, &context, nameText.c_str(), equals + 1);
        if (made != nullptr)
        {
            X509_add_ext(certificate, made, -1);
            X509_EXTENSION_free(made);
        }
    }
    bool ok = X509_sign(certificate, key, EVP_sha256()) > 0;
    FILE* file = ok ? std::fopen(certificatePath.c_str(), "w") : nullptr;
    ok = file != nullptr && PEM_write_X509(file, certificate) == 1;
    if (file != nullptr)
        std::fclose(file);
    file = ok ? std::fopen(keyPath.c_str(), "w") : nullptr;
    ok = file != nullptr && PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (file != nullptr)
        std::fclose(file);
    X509_free(certificate);
    EVP_PKEY_free(key);
    return ok;
}
}

LoopbackHttpServer::LoopbackHttpServer(bool tls) : m_Tls(tls)
{
    if (tls)
    {
        char pattern[] = "/tmp/vexel-tls-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_Folder = made != nullptr ? made : "";
        m_CertificatePath = m_Folder + "/certificate.pem";
        const std::string keyPath = m_Folder + "/key.pem";
        if (!m_Folder.empty() && MakeCertificate(m_CertificatePath, keyPath))
            m_Server.reset(new httplib::SSLServer(m_CertificatePath.c_str(), keyPath.c_str()));
    }
    if (!m_Server)
        m_Server.reset(new httplib::Server());
    m_Server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        ++m_Requests;
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_LastHeaders.clear();
        for (const auto& header : request.headers)
            m_LastHeaders[header.first] = header.second;
        m_LastBody = request.body;
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

void LoopbackHttpServer::Start()
{
    if (m_Port > 0)
        return;
    m_Port = m_Server->bind_to_any_port("127.0.0.1");
    if (m_Port <= 0)
        return;
    // The socket listens from the bind on: connections wait in its backlog until the loop accepts.
    m_Thread = std::thread([this] { m_Server->listen_after_bind(); });
    // stop() only ends a loop that runs, so the loop must be running before anyone may stop it.
    while (!m_Server->is_running())
        std::this_thread::yield();
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    if (m_Thread.joinable())
    {
        m_Server->stop();
        m_Thread.join();
    }
    if (!m_Folder.empty())
        nftw(m_Folder.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 8, FTW_DEPTH | FTW_PHYS);
}

std::string LoopbackHttpServer::URL(const std::string& path) const
{
    return std::string(m_Tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_Port) + path;
}

std::map<std::string, std::string> LoopbackHttpServer::LastRequestHeaders()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_LastHeaders;
}

std::string LoopbackHttpServer::LastRequestBody()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_LastBody;
}

int LoopbackHttpServer::UnusedPort()
{
    const int socketHandle = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int port = 0;
    socklen_t length = sizeof(address);
    if (bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(socketHandle);
    return port;
}
