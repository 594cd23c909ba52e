// A stand-in update server on localhost with the test CA's certificate.
//   updateserver [--port N] serve FILE   answers every request with FILE's contents (status 200)
//   updateserver [--port N] hang         accepts every connection and never answers
// The port is 47443 unless given. Prints "ready" once it listens and "connection N" for every
// connection it accepts; runs until it is killed.
#include "tests/support/testca.h"
#include "tests/support/testserver.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

int main(int argc, char* argv[])
{
    std::vector<std::string> Args(argv + 1, argv + argc);
    uint16_t Port = 47443;
    if (Args.size() >= 2 && Args[0] == "--port") {
        Port = static_cast<uint16_t>(std::stoi(Args[1]));
        Args.erase(Args.begin(), Args.begin() + 2);
    }
    vxtest::ScriptedReply Reply;
    if (Args.size() == 2 && Args[0] == "serve") {
        std::ifstream File(Args[1], std::ios::binary);
        std::stringstream Body;
        Body << File.rdbuf();
        Reply.Bytes = vxtest::HttpResponse("HTTP/1.1 200 OK",
                                           {"Content-Length: " + std::to_string(Body.str().size())},
                                           Body.str());
    } else if (Args.size() == 1 && Args[0] == "hang") {
        Reply.KeepOpen = true;
    } else {
        std::cerr << "usage: updateserver [--port N] serve FILE | hang\n";
        return 2;
    }
    // Every start of the program makes one request; a few hundred cover any test run.
    vxtest::TestServer Server(
        std::vector<vxtest::ScriptedReply>(500, Reply),
        vxtest::TlsIdentity{vxtest::TestCaFile("server.pem"), vxtest::TestCaFile("server.key")},
        Port);
    std::cout << "ready" << std::endl;
    size_t Seen = 0;
    for (;;) {
        for (size_t Count = Server.ConnectionCount(); Seen < Count;)
            std::cout << "connection " << ++Seen << std::endl;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
