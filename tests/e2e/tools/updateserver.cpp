// A stand-in update server on localhost with the test CA's certificate.
//   updateserver [--port N] [--plain] [--no-close-notify] serve FILE
//       answers every request with FILE's contents (status 200)
//   updateserver [--port N] [--plain] [--no-close-notify] raw FILE
//       answers every request with FILE's bytes as they are: status line, headers and body
//   updateserver [--port N] [--plain] endless
//       answers with a chunked body that never ends
//   updateserver [--port N] [--plain] hang
//       accepts every connection and never answers
// The port is 47443 unless given; 0 takes a free one. --plain serves http instead of https.
// --no-close-notify ends each TLS connection after its answer with a bare TCP end, without TLS's
// closing message, as if it was cut on the way.
// Prints "port P" and "ready" once it listens, "connection N" for every connection it accepts and
// "ended N after B bytes" once it is done with connection N (B: the bytes of the answer that went
// out); runs until it is killed.
#include "tests/support/testserver.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace {

std::string ReadFile(const std::string& Name)
{
    std::ifstream File(Name, std::ios::binary);
    std::stringstream Contents;
    Contents << File.rdbuf();
    return Contents.str();
}

} // namespace

int main(int argc, char* argv[])
{
    std::vector<std::string> Args(argv + 1, argv + argc);
    uint16_t Port = 47443;
    if (Args.size() >= 2 && Args[0] == "--port") {
        Port = static_cast<uint16_t>(std::stoi(Args[1]));
        Args.erase(Args.begin(), Args.begin() + 2);
    }
    std::optional<vxtest::TlsIdentity> Tls = vxtest::ServerIdentity();
    if (!Args.empty() && Args[0] == "--plain") {
        Tls.reset();
        Args.erase(Args.begin());
    }
    vxtest::ScriptedReply Reply;
    if (!Args.empty() && Args[0] == "--no-close-notify") {
        Reply.WithoutCloseNotify = true;
        Args.erase(Args.begin());
    }
    if (Args.size() == 2 && Args[0] == "serve") {
        const std::string Body = ReadFile(Args[1]);
        Reply.Bytes = vxtest::HttpResponse(
            "HTTP/1.1 200 OK", {"Content-Length: " + std::to_string(Body.size())}, Body);
    } else if (Args.size() == 2 && Args[0] == "raw") {
        Reply.Bytes = ReadFile(Args[1]);
    } else if (Args.size() == 1 && Args[0] == "endless") {
        Reply.Bytes = vxtest::HttpResponse("HTTP/1.1 200 OK", {"Transfer-Encoding: chunked"});
        Reply.Endless = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
    } else if (Args.size() == 1 && Args[0] == "hang") {
        Reply.KeepOpen = true;
    } else {
        std::cerr << "usage: updateserver [--port N] [--plain] [--no-close-notify] serve FILE | "
                     "raw FILE | endless | hang\n";
        return 2;
    }
    // Every start of the program makes one request; a few hundred cover any test run.
    vxtest::TestServer Server(std::vector<vxtest::ScriptedReply>(500, Reply), Tls, Port);
    std::cout << "port " << Server.Port() << "\nready" << std::endl;
    size_t Seen = 0;
    std::vector<bool> Reported;
    for (;;) {
        for (size_t Count = Server.ConnectionCount(); Seen < Count;)
            std::cout << "connection " << ++Seen << std::endl;
        const std::vector<vxtest::ConnectionOutcome> Outcomes = Server.Outcomes();
        Reported.resize(Outcomes.size());
        for (size_t I = 0; I < Outcomes.size(); ++I) {
            if (Outcomes[I].Ended && !Reported[I]) {
                Reported[I] = true;
                std::cout << "ended " << I + 1 << " after " << Outcomes[I].BytesSent << " bytes"
                          << std::endl;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
