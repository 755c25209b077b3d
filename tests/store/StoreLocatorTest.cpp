// The security store's locator: a file or a server, parsed once, with a
// name that never holds a password.

#include "siblings/kvb40/StoreLocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using kvb40::StoreLocator;

#if defined(_WIN32)
// On Windows _putenv_s with an empty value removes the variable, so SetPassword("") means "no
// password set" here as it does in the other branch.
void SetPassword(const char* value) { _putenv_s(kvb40::kPasswordVariable, value); }
#else
void SetPassword(const char* value) {
  // setenv with "" would leave the variable defined but empty, so the empty string is turned into
  // a removal.
  if (*value == '\0') {
    unsetenv(kvb40::kPasswordVariable);
  } else {
    setenv(kvb40::kPasswordVariable, value, 1);
  }
}
#endif

TEST(StoreLocator, AFileOrAServerWithANameThatHoldsNoPassword) {
  // Cleared first, so that a password in the environment of whoever runs the suite cannot reach
  // these cases.
  SetPassword("");
  struct Case {
    const char* text;
    StoreLocator::Kind kind;
    const char* name;
    bool password;
  };
  // "odbc:" counts only at the very start, in any letter case, and the name gives it in lower case
  // without a final ";". A password attribute is dropped from the name wherever it stands; an
  // empty one ("Pwd=") is dropped too, yet does not count as holding a password.
  const Case cases[] = {
      {"security.db", StoreLocator::Kind::File, "security.db", false},
      {"C:\\\xC3\x81rea de trabajo\\seguridad.db", StoreLocator::Kind::File, "C:\\\xC3\x81rea de trabajo\\seguridad.db",
       false},
      {"./odbc:not-a-server", StoreLocator::Kind::File, "./odbc:not-a-server", false},
      {"odbc:DSN=TAVRIX", StoreLocator::Kind::Server, "odbc:DSN=TAVRIX", false},
      {"ODBC:DSN=TAVRIX;", StoreLocator::Kind::Server, "odbc:DSN=TAVRIX", false},
      {"odbc:Driver={PostgreSQL Unicode};Server=db1;Port=5432;Database=rights;UID=ana;PWD=s3cret",
       StoreLocator::Kind::Server, "odbc:Driver={PostgreSQL Unicode};Server=db1;Port=5432;Database=rights;UID=ana",
       true},
      {"odbc:PWD=s3cret;DSN=TAVRIX", StoreLocator::Kind::Server, "odbc:DSN=TAVRIX", true},
      {"odbc:DSN=TAVRIX; password = {a;b}}c}", StoreLocator::Kind::Server, "odbc:DSN=TAVRIX", true},
      {"odbc:DSN=TAVRIX;Pwd=", StoreLocator::Kind::Server, "odbc:DSN=TAVRIX", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const auto locator = StoreLocator::Parse(c.text, error);
    ASSERT_TRUE(locator.has_value()) << error;
    EXPECT_EQ(locator->kind(), c.kind);
    EXPECT_EQ(locator->Name(), c.name);
    EXPECT_EQ(locator->HoldsPassword(), c.password);
    EXPECT_EQ(locator->Name().find("s3cret"), std::string::npos);
  }
  std::string error;
  // Inside braces ";" does not end the value and "}}" stands for one "}", so {a;b}}c} reads as
  // a;b}c.
  const auto braced = StoreLocator::Parse("odbc:DSN=TAVRIX; password = {a;b}}c}", error);
  ASSERT_TRUE(braced.has_value());
  EXPECT_EQ(braced->Secrets(), std::vector<std::string>{"a;b}c"});
  EXPECT_EQ(kvb40::WithoutSecrets("password a;b}c refused for a;b}c", braced->Secrets()),
            "password **** refused for ****");
}

TEST(StoreLocator, WhatIsNoStoreIsRefusedSayingWhy) {
  const struct {
    const char* text;
    const char* said;
  } cases[] = {
      {"", "expects the name of the security database"},
      {"odbc:", "\"odbc:\" expects an ODBC connection string after it, as odbc:DSN=TAVRIX"},
      {"odbc:DSN", "the connection string's attribute \"DSN\" has no value"},
      {"odbc:DSN=A;UID", "the connection string's attribute \"UID\" has no value"},
      {"odbc:=A", "the connection string has a value without a key before \"=\""},
      {"odbc:Driver={PostgreSQL Unicode", "the connection string's value of Driver opens a brace that is not closed"},
      {"odbc:Driver={A}B;DSN=C", "the connection string's value of Driver goes on after its closing brace"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(StoreLocator::Parse(c.text, error).has_value()) << c.text;
    // rfind from position 0 matches only at the start, so a message may go on after the expected
    // words but not begin with others.
    EXPECT_EQ(error.rfind(c.said, 0), 0u) << c.text << ": " << error;
  }
}

// A connection string that names no password takes the environment's, which
// the name never shows either; one that names its own keeps it.
TEST(StoreLocator, APasswordFromTheEnvironmentKeepsItOffTheCommandLine) {
  // Holds both ";" and "}", so it goes into the connection string only in braces and with its "}"
  // doubled.
  SetPassword("env;pass}word");
  std::string error;
  const auto bare = StoreLocator::Parse("odbc:Server=db1;UID=ana", error);
  ASSERT_TRUE(bare.has_value()) << error;
  EXPECT_EQ(bare->ConnectionString(), "Server=db1;UID=ana;PWD={env;pass}}word}");
  EXPECT_EQ(bare->Name(), "odbc:Server=db1;UID=ana");
  // HoldsPassword speaks of the locator's own text alone, while Secrets also gives the
  // environment's password, so that it can be masked in messages.
  EXPECT_FALSE(bare->HoldsPassword());
  EXPECT_EQ(bare->Secrets(), std::vector<std::string>{"env;pass}word"});
  // Parsed while the variable is still set, which shows that the string's own PWD wins.
  const auto own = StoreLocator::Parse("odbc:Server=db1;UID=ana;PWD=mine", error);
  ASSERT_TRUE(own.has_value()) << error;
  EXPECT_EQ(own->ConnectionString(), "Server=db1;UID=ana;PWD=mine");
  SetPassword("");
  // The same locator, parsed while the variable was set, now gives no PWD: the environment is read
  // at each call of ConnectionString, not kept by Parse.
  EXPECT_EQ(bare->ConnectionString(), "Server=db1;UID=ana");
}

}  // namespace
