/*
 * Table-driven tests of vxdb::ParseConnectString. The accepted forms show that keys, the provider
 * name and True match in any case, and that spaces around keys and values are trimmed. They also
 * show that a trailing semicolon is allowed, that Force Create Database defaults to false, and
 * that a value keeps inner spaces and characters such as ':' and '?'.
 */
#include "platform/db/connectstring.h"
#include "platform/db/unierror.h"

#include <gtest/gtest.h>

namespace {

struct TValidCase
{
    std::string ConnectString;
    std::string Database;
    bool ForceCreate;
};

TEST(ConnectStringTest, AcceptedForms)
{
    const TValidCase Cases[] = {
        {"Provider Name=SQLite;Direct=True;Database=system.dat;Force Create Database=True;"
         "Login Prompt=False",
         "system.dat", true},
        {"provider name=sqlite;DATABASE=/tmp/a b.db;force create database=TRUE", "/tmp/a b.db",
         true},
        {"Provider Name=SQLite;Database=x.db;", "x.db", false},
        {" Provider Name = SQLite ; Database = x.db ; Force Create Database = False", "x.db",
         false},
        {"Provider Name=SQLite;Database=file:x.db?mode=ro", "file:x.db?mode=ro", false},
    };
    for (const TValidCase& Case : Cases) {
        // Names the connect string in any failure message, since all cases share one test.
        SCOPED_TRACE(Case.ConnectString);
        const vxdb::ConnectParams Params = vxdb::ParseConnectString(Case.ConnectString);
        EXPECT_EQ(Params.Database, Case.Database);
        EXPECT_EQ(Params.ForceCreateDatabase, Case.ForceCreate);
    }
}

TEST(ConnectStringTest, RejectedForms)
{
    // Cases: empty, no provider, another provider, no Database or an empty one, an unknown key, a
    // boolean other than True or False, and a key without '='.
    const std::string Cases[] = {
        "",
        "Database=x.db",
        "Provider Name=MySQL;Database=x.db",
        "Provider Name=SQLite",
        "Provider Name=SQLite;Database=",
        "Provider Name=SQLite;Database=x.db;Password=secret",
        "Provider Name=SQLite;Database=x.db;Force Create Database=yes",
        "Provider Name=SQLite;Database=x.db;Direct",
    };
    for (const std::string& Case : Cases) {
        SCOPED_TRACE(Case);
        // Every rejected form must throw EUniError, not another exception type.
        EXPECT_THROW(vxdb::ParseConnectString(Case), EUniError);
    }
}

} // namespace
