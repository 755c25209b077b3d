#include "StoreSetting.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>

#include "siblings/kvb40/SecurityStore.h"
#include "tests/support/PostgresServer.h"

namespace bench {
namespace {

constexpr const char* kGroups[] = {"ADM", "CONT", "VENT", "ALM", "RRHH", "DIR"};
constexpr const char* kApplications[] = {kStoreApplication, "CONTA", "NOMINA"};
constexpr const char* kTreeProcedure = "TavRIX:TreeApp";
// The controls of the tree that have rights of their own.
constexpr const char* kTreeControls[] = {"?Button1", "?loc:find", "?Button7", "?Button8", "?Button4"};
constexpr const char* kControlRights[] = {"1D", "2 ", "1 ", "0 "};
constexpr int kUsers = 48;
constexpr int kProcedures = 24;

std::string Numbered(const char* prefix, int number) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%02d", prefix, number);
  return text;
}

// 48 users in six groups and three applications, each with its grants, read
// rights and control rights: the rows a store passes over to find those of
// one user's tree. ANA administers (group ADM, every procedure of TAVRIX);
// the tree's read rights are "1", so it reads the rights of its controls
// too, of which ADM has one disabled and one disabled while changing.
kvb40::SecurityContents Company() {
  kvb40::SecurityContents company;
  company.users.push_back({kStoreUser, "ADM"});
  for (int user = 1; user < kUsers; ++user) {
    company.users.push_back({Numbered("USER", user), kGroups[user % std::size(kGroups)]});
  }
  company.grants.push_back({kStoreApplication, kvb40::Grantee::Group, "ADM", kvb40::kEveryProcedure});
  for (const char* application : kApplications) {
    for (std::size_t group = 1; group < std::size(kGroups); ++group) {
      for (int procedure = 0; procedure < kProcedures; procedure += 3) {
        company.grants.push_back({application, kvb40::Grantee::Group, kGroups[group],
                                  Numbered("PROC", procedure + static_cast<int>(group))});
      }
    }
    for (int user = 5; user < kUsers; user += 5) {
      company.grants.push_back({application, kvb40::Grantee::User, Numbered("USER", user), Numbered("PROC", user)});
    }
    company.read_rights.push_back({application, kTreeProcedure, "1"});
    for (int procedure = 0; procedure < kProcedures; ++procedure) {
      company.read_rights.push_back({application, Numbered("PROC", procedure), procedure % 2 == 0 ? "0" : "1"});
    }
    for (std::size_t group = 0; group < std::size(kGroups); ++group) {
      for (std::size_t control = 0; control < std::size(kTreeControls); ++control) {
        company.controls.push_back({application, kTreeProcedure, kTreeControls[control], kGroups[group],
                                    kControlRights[(group + control) % std::size(kControlRights)]});
      }
      for (int procedure = 0; procedure < kProcedures; procedure += 4) {
        company.controls.push_back({application, Numbered("PROC", procedure), "?Ok", kGroups[group], "1 "});
      }
    }
  }
  return company;
}

// The file is in the server's folder: it goes with the server, or at the
// next server's start after a program that crashed.
struct Made {
  tavrix::test::PostgresServer server;
  RightsStores stores;
};

std::unique_ptr<Made>& TheMade() {
  static std::unique_ptr<Made> made;
  return made;
}

std::optional<std::string>& TheFailure() {
  static std::optional<std::string> failure;
  return failure;
}

std::optional<kvb40::StoreLocator> Locator(const std::string& text, std::string& error) {
  std::optional<kvb40::StoreLocator> locator = kvb40::StoreLocator::Parse(text, error);
  if (!locator) error = text + ": " + error;
  return locator;
}

// Makes the store's schema and writes the company into it; the error when
// it could not.
std::string Fill(const kvb40::StoreLocator& locator, const kvb40::SecurityContents& company) {
  std::string error;
  const std::shared_ptr<kvb40::SecurityStore> store = kvb40::OpenSecurityStore(locator, kvb40::Making::Yes, error);
  if (!store) return error;
  error = store->Write([&](kvb40::SecurityWriter& writer) { writer.Add(company); });
  if (!error.empty()) return error;
  const std::optional<kvb40::SecurityContents> read = store->Contents(error);
  if (!read) return error;
  if (read->users.size() != company.users.size() || read->grants.size() != company.grants.size() ||
      read->read_rights.size() != company.read_rights.size() || read->controls.size() != company.controls.size()) {
    return locator.Name() + ": the company's rights did not all land";
  }
  return "";
}

}  // namespace

void UseTheBuildsOdbc() {
  const std::string folder = TAVRIX_BENCH_ODBC_FOLDER;
  ::setenv("ODBCSYSINI", folder.c_str(), 0);
  ::setenv("ODBCINI", (folder + "/odbc.ini").c_str(), 0);
}

const RightsStores* TheStores(std::string& error) {
  std::unique_ptr<Made>& made = TheMade();
  if (made) return &made->stores;
  std::optional<std::string>& failure = TheFailure();
  if (failure) {
    error = *failure;
    return nullptr;
  }
  try {
    auto making = std::make_unique<Made>();
    const std::optional<kvb40::StoreLocator> file = Locator((making->server.Folder() / "security.db").string(), error);
    const std::optional<kvb40::StoreLocator> server =
        file ? Locator(std::string(kvb40::kServerPrefix) + making->server.ConnectionString(making->server.Admin()),
                       error)
             : std::nullopt;
    if (server) {
      const kvb40::SecurityContents company = Company();
      error = Fill(*file, company);
      if (error.empty()) error = Fill(*server, company);
    }
    if (error.empty()) {
      making->stores = {*file, *server, (making->server.Folder() / "server.log").string()};
      made = std::move(making);
      return &made->stores;
    }
  } catch (const std::exception& thrown) {
    error = thrown.what();
  }
  failure = error;
  return nullptr;
}

void EndStores() { TheMade().reset(); }

}  // namespace bench
