/*
 * Splits a connection string at semicolons, then each pair at its first equals sign, and trims
 * both sides. Keys are matched without regard to case to fill the parameters, and EUniError is
 * raised on anything not accepted. The provider and the database must each appear.
 */
#include "platform/db/connectstring.h"

#include "platform/db/unierror.h"

#include <algorithm>
#include <cctype>

namespace vxdb {

namespace {

std::string Lower(std::string Text)
{
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(Text.begin(), Text.end(), Text.begin(),
                   [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
    return Text;
}

std::string TrimSpaces(const std::string& Text)
{
    // Only spaces and tabs are trimmed; a text made only of them becomes empty.
    const auto First = Text.find_first_not_of(" \t");
    if (First == std::string::npos)
        return {};
    const auto Last = Text.find_last_not_of(" \t");
    return Text.substr(First, Last - First + 1);
}

bool ParseBoolean(const std::string& Key, const std::string& Value)
{
    const std::string Lowered = Lower(Value);
    if (Lowered == "true")
        return true;
    if (Lowered == "false")
        return false;
    // The message quotes the value as given, not lower-cased.
    throw EUniError("Invalid value \"" + Value + "\" for connection parameter " + Key);
}

} // namespace

ConnectParams ParseConnectString(const std::string& ConnectString)
{
    ConnectParams Params;
    bool HaveProvider = false;
    std::string::size_type Start = 0;
    // Using <= also reads the piece after the last semicolon. For "a=1;" the pieces are "a=1" and
    // an empty one, which is skipped, and Start then ends at 5.
    while (Start <= ConnectString.size()) {
        auto End = ConnectString.find(';', Start);
        if (End == std::string::npos)
            End = ConnectString.size();
        const std::string Pair = ConnectString.substr(Start, End - Start);
        Start = End + 1;
        if (TrimSpaces(Pair).empty())
            continue;

        // Only the first equals sign splits the pair, so a value may itself contain one.
        const auto Equals = Pair.find('=');
        if (Equals == std::string::npos)
            throw EUniError("Invalid connection parameter \"" + Pair + "\"");
        const std::string Key = TrimSpaces(Pair.substr(0, Equals));
        const std::string Value = TrimSpaces(Pair.substr(Equals + 1));
        const std::string LowerKey = Lower(Key);

        if (LowerKey == "provider name") {
            if (Lower(Value) != "sqlite")
                throw EUniError("Unsupported provider \"" + Value + "\"");
            HaveProvider = true;
        } else if (LowerKey == "database") {
            // A repeated Database key keeps the last value, with its letter case unchanged.
            Params.Database = Value;
        } else if (LowerKey == "force create database") {
            Params.ForceCreateDatabase = ParseBoolean(Key, Value);
        } else if (LowerKey == "direct" || LowerKey == "login prompt") {
            // The engine is always linked in and no login dialog exists, so both are
            // accepted for what they say and change nothing.
            ParseBoolean(Key, Value);
        } else {
            throw EUniError("Unknown connection parameter \"" + Key + "\"");
        }
    }
    if (!HaveProvider)
        throw EUniError("No provider given in the connection string");
    // This also catches "Database=" with nothing after it.
    if (Params.Database.empty())
        throw EUniError("No database given in the connection string");
    return Params;
}

} // namespace vxdb
