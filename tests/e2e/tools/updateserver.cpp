// A stand-in update server on localhost:47443 with the test CA's certificate.
//   updateserver serve FILE   answers every request with the contents of FILE (status 200)
//   updateserver hang         accepts every connection and never answers
// Prints "ready" once it listens and runs until it is killed.
#include "tests/support/testca.h"
#include "tests/support/testserver.h"

#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

int main(int argc, char* argv[])
{
    const std::string Mode = argc > 1 ? argv[1] : "";
    vxtest::ScriptedReply Reply;
    if (Mode == "serve" && argc > 2) {
        std::ifstream File(argv[2], std::ios::binary);
        std::stringstream Body;
        Body << File.rdbuf();
        Reply.Bytes = vxtest::HttpResponse(
            "HTTP/1.1 200 OK", {"Content-Length: " + std::to_string(Body.str().size())},
            Body.str());
    } else if (Mode == "hang") {
        Reply.KeepOpen = true;
    } else {
        std::cerr << "usage: updateserver serve FILE | updateserver hang\n";
        return 2;
    }
    // Every start of the program makes one request; a few hundred cover any test run.
    vxtest::TestServer Server(std::vector<vxtest::ScriptedReply>(500, Reply),
                              vxtest::TlsIdentity{vxtest::TestCaFile("server.pem"),
                                                  vxtest::TestCaFile("server.key")},
                              47443);
    std::cout << "ready" << std::endl;
    pause();
}
