#include "platform/net/httpmessage.h"

#include <algorithm>

namespace vxnet {

std::vector<std::string> RequestHeaderLines(const HttpAddress& Address)
{
    // Host is written by hand so that the address's own spelling goes out; the empty "Accept:"
    // removes the header that libcurl would add by itself.
    return {"Host: " + Address.HostHeader(), "Accept:", "Connection: close"};
}

std::string_view HeaderFieldValue(std::string_view AfterColon)
{
    std::string_view Value = AfterColon;
    if (Value.ends_with("\r\n"))
        Value.remove_suffix(2);
    else if (Value.ends_with("\n"))
        Value.remove_suffix(1);
    Value.remove_prefix(std::min(Value.find_first_not_of(" \t"), Value.size()));
    Value.remove_suffix(Value.size() - (Value.find_last_not_of(" \t") + 1));
    return Value;
}

} // namespace vxnet
