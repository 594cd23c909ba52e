/*
 * Tests the two address helpers the client relies on: ResolveUriReference, which turns a Location
 * value into a full address against the one just requested, and ParseHttpAddress, which splits an
 * http or https address into security, Host header text, port number and request target.
 * Resolution is checked against the reference examples and a few redirect forms. Parsing is
 * checked for what it keeps as written, which schemes and authorities it refuses, and its refusal
 * of raw blanks and control bytes that could end the request line or Host header.
 */
#include "platform/net/httpaddress.h"
#include "platform/net/httpclient.h"
#include "platform/net/uri.h"

#include <gtest/gtest.h>

namespace {

struct Resolution
{
    const char* Reference;
    const char* Expected;
};

// RFC 3986 section 5.4 examples plus the forms redirect answers carry.
class ResolveUriReferenceTest : public testing::TestWithParam<Resolution>
{};

TEST_P(ResolveUriReferenceTest, ResolvesAgainstTheRequestedAddress)
{
    EXPECT_EQ(vxnet::ResolveUriReference("http://a/b/c/d;p?q", GetParam().Reference),
              GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rfc3986, ResolveUriReferenceTest,
    testing::Values(Resolution{"g", "http://a/b/c/g"}, Resolution{"./g", "http://a/b/c/g"},
                    Resolution{"g/", "http://a/b/c/g/"}, Resolution{"/g", "http://a/g"},
                    Resolution{"//g", "http://g"}, Resolution{"?y", "http://a/b/c/d;p?y"},
                    Resolution{"g?y", "http://a/b/c/g?y"}, Resolution{"#s", "http://a/b/c/d;p?q#s"},
                    Resolution{"", "http://a/b/c/d;p?q"}, Resolution{".", "http://a/b/c/"},
                    Resolution{"..", "http://a/b/"}, Resolution{"../g", "http://a/b/g"},
                    Resolution{"../../g", "http://a/g"}, Resolution{"../../../../g", "http://a/g"},
                    Resolution{"/./g", "http://a/g"}, Resolution{"g.", "http://a/b/c/g."},
                    Resolution{"g;x=1/../y", "http://a/b/c/y"},
                    Resolution{"g?y/./x", "http://a/b/c/g?y/./x"},
                    // An absolute target keeps its exact bytes, dot segments included.
                    Resolution{"HTTPS://h:1/x/../y%20z?q#f", "HTTPS://h:1/x/../y%20z?q#f"},
                    Resolution{"ftp://h/x", "ftp://h/x"}));

TEST(ResolveUriReference, MergesWithAnEmptyBasePath)
{
    EXPECT_EQ(vxnet::ResolveUriReference("http://host", "x"), "http://host/x");
    EXPECT_EQ(vxnet::ResolveUriReference("http://host?q", ""), "http://host?q");
}

// One address with its expected parse: the secure flag, the Host header text, the numeric port and
// the request target.
struct AddressCase
{
    const char* Address;
    bool Secure;
    const char* HostHeader;
    unsigned short Port;
    const char* Target;
};

class ParseHttpAddressTest : public testing::TestWithParam<AddressCase>
{};

TEST_P(ParseHttpAddressTest, KeepsTheAddressAsWritten)
{
    const vxnet::HttpAddress Address = vxnet::ParseHttpAddress(GetParam().Address);
    EXPECT_EQ(Address.Secure, GetParam().Secure);
    EXPECT_EQ(Address.HostHeader(), GetParam().HostHeader);
    EXPECT_EQ(Address.PortNumber, GetParam().Port);
    EXPECT_EQ(Address.Target, GetParam().Target);
}

// The Host header repeats the authority as written minus any user info: h:0443 keeps its leading
// zero while PortNumber reads 443, a default port is left out, and IPv6 brackets stay. A missing
// path becomes /, an empty query keeps its ?, and the fragment is dropped.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParseHttpAddressTest,
    testing::Values(AddressCase{"https://update.example/update/win64.txt", true, "update.example",
                                443, "/update/win64.txt"},
                    AddressCase{"http://Update.Example", false, "Update.Example", 80, "/"},
                    AddressCase{"HTTP://h:8080?x=1", false, "h:8080", 8080, "/?x=1"},
                    AddressCase{"hTtPs://h:0443/a/../b%20c?q=%2F&r#frag", true, "h:0443", 443,
                                "/a/../b%20c?q=%2F&r"},
                    AddressCase{"http://user:secret@h/p", false, "h", 80, "/p"},
                    AddressCase{"http://h/p?", false, "h", 80, "/p?"},
                    AddressCase{"http://[::1]:8080/x", false, "[::1]:8080", 8080, "/x"},
                    AddressCase{"https://[::1]", true, "[::1]", 443, "/"}));

TEST(ParseHttpAddress, RejectsOtherSchemesAndBrokenAuthorities)
{
    for (const char* Address :
         {"ftp://h/x", "FTP://h/x", "file:///etc/passwd", "httpx://h/", "h/x", "//h/x", "http:/x",
          "http://", "http://:80/", "http://h:99999/", "http://h:8o/", "http://h:0/",
          "http://[::1]x:8080/", "http://[]t", "http://[::1"})
        EXPECT_THROW(vxnet::ParseHttpAddress(Address), EHTTPClient) << Address;
}

// Whatever goes into the request line or the Host header must not be able to end it: a blank,
// CR, LF or another control byte in the host or the target refuses the address.
TEST(ParseHttpAddress, RejectsBlanksAndControlBytesInHostOrTarget)
{
    // The explicit length 11 keeps the NUL byte that the C-string constructor would stop at.
    for (const std::string& Address :
         {std::string("http://h/a\rX-Injected: yes"), std::string("http://h/a\r\nX: 1"),
          std::string("http://h/a\nb"), std::string("http://h/a b"), std::string("http://h/a\tb"),
          std::string("http://h/a\x7f"), std::string("http://h/a\x01"),
          std::string("http://h/a\0b", 11), std::string("http://h/p?q=a b"),
          std::string("http://h/p?q=\r"), std::string("https://h\r\nX: 1/"),
          std::string("http://h x/"), std::string("http://h\x1f:80/"), std::string("http://h/ ")})
        EXPECT_THROW(vxnet::ParseHttpAddress(Address), EHTTPClient) << Address;
}

// The rule is about raw bytes: escapes, bytes above 0x7F and blanks in the dropped parts stay.
TEST(ParseHttpAddress, KeepsEscapesHighBytesAndIgnoresDroppedParts)
{
    // Percent escapes are left undecoded, so %0D%0A passes where a raw CR does not; UTF-8 bytes
    // pass; a blank in user info or the fragment is allowed because neither reaches the request.
    for (const auto& [Address, Target] : std::vector<std::pair<std::string, std::string>>{
             {"http://h/a%20b%0D%0A?q=%7F", "/a%20b%0D%0A?q=%7F"},
             {"http://h/\xC3\xA9t\xC3\xA9", "/\xC3\xA9t\xC3\xA9"},
             {"http://us er@h/p", "/p"},
             {"http://h/p#frag with blanks", "/p"}})
        EXPECT_EQ(vxnet::ParseHttpAddress(Address).Target, Target) << Address;
}

} // namespace
