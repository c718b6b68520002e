// The record service on the test run's PostgreSQL server: each key's seeks
// walk its index both ways, the server's failures in the run time's codes,
// passwords never shown, and a server killed and started again under a
// client loses nothing acknowledged.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/runtime/records/postgres/errors.h"
#include "platform/runtime/records/postgres/statements.h"
#include "platform/runtime/records/reconnect_question.h"
#include "platform/runtime/records/server_choice.h"
#include "platform/runtime/records/transaction_scope.h"
#include "platform/runtime/records/whole_database.h"
#include "support/harness.h"
#include "platform/runtime/records/test_layouts.h"

namespace inv::test {
namespace {

using rt::RecordFile;
namespace ec = rt::error_code;

#define NEEDS_SERVER() \
  if (!on_test_server()) GTEST_SKIP() << "runs against the test run's server (OnServer.test_records)"

// Rows of a statement on the test's own database, each column as text.
std::vector<std::vector<std::string>> rows(const std::string& conninfo, const std::string& sql) {
  std::vector<std::vector<std::string>> out;
  PGconn* c = PQconnectdb(conninfo.c_str());
  PGresult* r = PQexec(c, sql.c_str());
  for (int i = 0; i < PQntuples(r); ++i) {
    out.emplace_back();
    for (int j = 0; j < PQnfields(r); ++j) out.back().emplace_back(PQgetvalue(r, i, j));
  }
  if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
    out.push_back({"ERROR", PQerrorMessage(c)});
  PQclear(r);
  PQfinish(c);
  return out;
}

std::string plan_of(const std::string& conninfo, const std::string& sql, const std::string& args) {
  // A prepared statement's generic plan: the one a walk keeps using.
  PGconn* c = PQconnectdb(conninfo.c_str());
  PQclear(PQexec(c, "SET plan_cache_mode = force_generic_plan"));
  PQclear(PQexec(c, ("PREPARE seek AS " + sql).c_str()));
  PGresult* r = PQexec(c, ("EXPLAIN EXECUTE seek" + (args.empty() ? "" : "(" + args + ")")).c_str());
  std::string plan;
  for (int i = 0; i < PQntuples(r); ++i) plan += std::string(PQgetvalue(r, i, 0)) + "\n";
  if (PQresultStatus(r) != PGRES_TUPLES_OK) plan = PQerrorMessage(c);
  PQclear(r);
  PQfinish(c);
  return plan;
}

TEST(ServerKeys, EverySeekOfEveryKeyWalksItsIndexEitherWay) {
  NEEDS_SERVER();
  TempDir dir;
  Item item;
  RecordFile file(item_def(), &item, [] { return std::string("DATA\\SET00001"); });
  file.open_or_create();
  ASSERT_EQ(file.error(), 0) << file.error_text();
  {
    rt::Transaction t;
    for (int i = 1; i <= 3000; ++i) {
      file.clear();
      item.INVID = i;
      item.ROOM = "Room " + std::to_string(i % 40);
      item.TYPE = "Type " + std::to_string(i % 7);
      item.DESCRIP_A = "Thing" + std::to_string(i % 100);
      item.INS_SYSID = i % 5;
      file.add();
      ASSERT_EQ(file.error(), 0);
    }
    t.commit();
  }
  const std::string conninfo = rt::chosen_server();
  rows(conninfo, "ANALYZE set00001.\"INVEN\"");
  rt::pg::Statements sql(item_def(), "\"set00001\".\"INVEN\"");
  for (int k = 0; k < static_cast<int>(item_def().keys.size()); ++k) {
    const rt::KeyDef& key = item_def().keys[static_cast<std::size_t>(k)];
    std::string args;
    for (int part : key.parts)
      args += item_def().fields[static_cast<std::size_t>(part)].type == rt::FieldType::String ? "'\\x524f4f4d', " : "2, ";
    if (!key.unique) args += "0, ";
    args += "20";
    for (int s = 0; s < rt::pg::SEEK_KINDS; ++s) {
      auto seek = static_cast<rt::pg::Seek>(s);
      std::string plan = plan_of(conninfo, sql.seek_sql(k, seek, sql.all_fields()), args);
      const std::string index = "\"INVEN." + key.name + "\"";
      EXPECT_NE(plan.find("Index"), std::string::npos) << plan;
      EXPECT_NE(plan.find("using " + index), std::string::npos) << plan;
      EXPECT_NE(plan.find("Index Cond: "), std::string::npos) << plan;
      EXPECT_EQ(plan.find("Sort"), std::string::npos) << plan;
      EXPECT_EQ(plan.find("Seq Scan"), std::string::npos) << plan;
      EXPECT_EQ(plan.find("Backward") != std::string::npos, !rt::pg::seek_forward(seek)) << plan;
    }
    // The highest identifier a new record's is decided from: one entry
    // from the end of the index, however many records the table holds.
    const std::string plan = plan_of(conninfo, sql.highest_sql(k), "");
    EXPECT_NE(plan.find("Backward using \"INVEN." + key.name + "\""), std::string::npos) << plan;
    EXPECT_EQ(plan.find("Seq Scan"), std::string::npos) << plan;
  }
}

TEST(ServerKeys, TheTableAndItsKeysAreAsTheShapeSays) {
  NEEDS_SERVER();
  TempDir dir;
  Item item;
  RecordFile file(item_def(), &item, [] { return std::string("DATA\\SET00001"); });
  file.open_or_create();
  ASSERT_EQ(file.error(), 0) << file.error_text();
  auto columns = rows(rt::chosen_server(),
                      "SELECT column_name || ' ' || data_type || coalesce(' ' || identity_generation, '') FROM "
                      "information_schema.columns WHERE table_schema = 'set00001' AND table_name = 'INVEN' AND "
                      "column_name IN ('RECNO', 'RP', 'COST', 'ROOM', 'K_ROOM') ORDER BY column_name");
  EXPECT_EQ(columns, (std::vector<std::vector<std::string>>{{"COST numeric"},
                                                            {"K_ROOM bytea"},
                                                            {"RECNO bigint BY DEFAULT"},
                                                            {"ROOM text"},
                                                            {"RP bigint"}}));
  auto index = rows(rt::chosen_server(),
                    "SELECT indexdef FROM pg_indexes WHERE schemaname = 'set00001' AND indexname = 'INVEN.BY_LOCATION'");
  ASSERT_EQ(index.size(), 1u);
  // The key's columns alone: a walk reads each record from the table.
  EXPECT_NE(index[0][0].find("btree (\"K_ROOM\", \"K_DESCRIP_A\", \"RP\") WHERE"), std::string::npos) << index[0][0];
  EXPECT_NE(index[0][0].find("WHERE ((\"K_ROOM\" <> '\\x'::bytea) OR (\"K_DESCRIP_A\" <> '\\x'::bytea))"),
            std::string::npos)
      << index[0][0];
}

TEST(ServerText, ADatabaseThatKeepsBytesAsTheyCameHasItsBadTextReported) {
  NEEDS_SERVER();
  TempDir dir;
  // A database that keeps bytes as they come (SQL_ASCII) holds what another
  // program wrote there; one in UTF8 refuses such text itself.
  const std::string name = "bytes_" + std::to_string(getpid());
  ASSERT_EQ(server_command(test_server(), "CREATE DATABASE " + name +
                                              " ENCODING 'SQL_ASCII' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0"),
            "");
  const std::string chosen = rt::chosen_server();
  rt::choose_server(test_server() + " dbname=" + name);
  {
    Room room;
    RecordFile file(room_def(), &room, [] { return std::string("DATA\\SET00001"); });
    file.open_or_create();
    ASSERT_EQ(file.error(), 0) << file.error_text();
    for (const char* r : {"Kitchen", "Hall"}) {
      room.ROOM = r;
      file.add();
      ASSERT_EQ(file.error(), 0) << file.error_text();
    }
  }
  EXPECT_EQ(rows(rt::chosen_server(), "UPDATE set00001.\"ROOM\" SET \"ROOM\" = convert_from('\\x4f4be282'::bytea, "
                                      "'SQL_ASCII') WHERE \"RECNO\" = 2"),
            (std::vector<std::vector<std::string>>{}));
  std::vector<std::string> said;
  rt::Failure f = rt::text_problems("DATA/SET00001.db", [&](const std::string& p) { said.push_back(p); });
  EXPECT_EQ(f.code, 0) << f.detail;
  EXPECT_EQ(said, std::vector<std::string>{"ROOM record 2: ROOM is not UTF-8 from byte 3"});
  rt::choose_server(chosen);
  server_command(test_server(), "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
}

TEST(ServerErrors, ARefusedRecordInsideATransactionLeavesItToGoOn) {
  NEEDS_SERVER();
  TempDir dir;
  Room room;
  RecordFile file(room_def(), &room, [] { return std::string("DATA\\SET00001"); });
  file.open_or_create();
  ASSERT_EQ(file.error(), 0) << file.error_text();
  rt::Transaction t;
  for (const char* name : {"Kitchen", "KITCHEN", "Hall"}) {
    room.ROOM = name;
    file.add();
  }
  room.ROOM = "Den";
  file.add();
  EXPECT_EQ(file.error(), 0) << file.error_text();
  file.get(rt::Key{&room_def(), 0});
  room.ROOM = "hall";  // another record's value of the unique key
  file.put();
  EXPECT_EQ(file.error(), ec::DUPLICATE_KEY);
  room.ROOM = "Study";
  file.put();
  EXPECT_EQ(file.error(), 0) << file.error_text();
  t.commit();
  EXPECT_TRUE(t.committed());
  EXPECT_EQ(file.records(), 3);
}

TEST(ServerErrors, AWriteWhileAnotherProgramWritesGivesRecordHeldAfterTheWait) {
  NEEDS_SERVER();
  TempDir dir;
  Room room;
  RecordFile file(room_def(), &room, [] { return std::string("DATA\\SET00001"); });
  file.open_or_create();
  ASSERT_EQ(file.error(), 0) << file.error_text();
  // Another program in the middle of a write rule holds the set's write lock.
  PGconn* other = PQconnectdb(rt::chosen_server().c_str());
  PQclear(PQexec(other, "BEGIN"));
  RecordFile::set_busy_timeout(300);
  // The same lock the program takes, as its own write shows it.
  rt::Transaction t;
  room.ROOM = "Attic";
  file.add();  // takes the lock in this scope
  ASSERT_EQ(file.error(), 0);
  PGresult* locks = PQexec(other, "SELECT classid::bigint, objid::bigint FROM pg_locks WHERE locktype = 'advisory' AND "
                                    "database = (SELECT oid FROM pg_database WHERE datname = current_database())");
  ASSERT_EQ(PQntuples(locks), 1);
  std::string classid = PQgetvalue(locks, 0, 0), objid = PQgetvalue(locks, 0, 1);
  PQclear(locks);
  t.commit();
  // objid shows the second key as an unsigned number.
  PQclear(PQexec(other, ("SELECT pg_advisory_xact_lock(" + classid + "::integer, (" + objid + " - CASE WHEN " + objid +
                         " > 2147483647 THEN 4294967296 ELSE 0 END)::integer)")
                            .c_str()));
  room.ROOM = "Cellar";
  file.add();
  EXPECT_EQ(file.error(), ec::RECORD_HELD) << file.error_text();
  PQclear(PQexec(other, "ROLLBACK"));
  file.add();
  EXPECT_EQ(file.error(), 0) << file.error_text();
  PQfinish(other);
  RecordFile::set_busy_timeout(5000);
}

TEST(ServerErrors, PasswordsAreNeverShown) {
  const std::string shown_uri = rt::pg::shown_conninfo("postgresql://ann:s3cret@db.example.org:5433/inv?sslmode=verify-full");
  EXPECT_EQ(shown_uri.find("s3cret"), std::string::npos) << shown_uri;
  EXPECT_NE(shown_uri.find("host=db.example.org"), std::string::npos) << shown_uri;
  EXPECT_NE(shown_uri.find("sslmode=verify-full"), std::string::npos) << shown_uri;
  EXPECT_EQ(rt::pg::shown_conninfo("host=h password='a b' dbname=inv").find("a b"), std::string::npos);
  // Text libpq cannot read is shown without whatever could be a password.
  struct Unreadable {
    const char* conninfo;
    const char* shown;
  };
  for (const Unreadable& u : std::vector<Unreadable>{
           {"host=h password=xyz&& dbname='unclosed", "host=h  dbname='unclosed"},
           {"host=h PassWord = 'a \\' b' dbname='unclosed", "host=h  dbname='unclosed"},
           {"password='closed at the next quote dbname='x", "x"},
           {"postgresql://ann:s3cret@db/inv?x=%zz junk='", "postgresql://ann@db/inv?x=%zz junk='"},
           {"postgresql://ann:a/b@db:5/inv?x=%zz", "postgresql://ann@db:5/inv?x=%zz"},
           {"postgresql://db/inv?x=%zz", "postgresql://db/inv?x=%zz"},
       }) {
    EXPECT_EQ(rt::pg::shown_conninfo(u.conninfo), u.shown) << u.conninfo;
  }

  // A server that cannot be reached says where, without the password.
  TempDir dir;
  const std::string before = rt::chosen_server();
  rt::choose_server("host=127.0.0.1 port=1 user=ann password=s3cret dbname=inv connect_timeout=2");
  Room room;
  RecordFile file(room_def(), &room, [] { return std::string("DATA\\SET00001"); });
  file.open_or_create();
  EXPECT_EQ(file.error(), ec::SERVER_LOST);
  EXPECT_EQ(file.error_text().find("s3cret"), std::string::npos) << file.error_text();
  EXPECT_NE(file.error_text().find("127.0.0.1"), std::string::npos) << file.error_text();
  rt::choose_server(before);
}

// A server of its own, started, killed and started again by the test.
class OwnServer {
 public:
  OwnServer() : folder_(fresh_temp_folder("inv-own-server-")) { ok_ = script("start") == 0; }
  ~OwnServer() { script("stop"); }
  bool ok() const { return ok_; }
  int script(const char* what) {
    std::string cmd = std::string(INV_SOURCE_DIR) + "/tests/server/throwaway_server.sh " + what + " " + folder_.string() +
                      " >/dev/null 2>&1";
    return std::system(cmd.c_str());
  }
  std::string conninfo() const {
    std::string text;
    std::getline(std::ifstream(folder_ / "conninfo"), text);
    return text;
  }

 private:
  std::filesystem::path folder_;
  bool ok_ = false;
};

TEST(ServerLost, AServerKilledAndStartedAgainLosesNothingAcknowledged) {
  NEEDS_SERVER();
  OwnServer server;
  ASSERT_TRUE(server.ok());
  TempDir dir;
  const std::string before = rt::chosen_server();
  rt::choose_server(server.conninfo());
  {
    Room room;
    RecordFile file(room_def(), &room, [] { return std::string("DATA\\SET00001"); });
    file.open_or_create();
    ASSERT_EQ(file.error(), 0) << file.error_text();
    for (const char* name : {"Attic", "Cellar"}) {
      room.ROOM = name;
      file.add();
      ASSERT_EQ(file.error(), 0);
    }
    // Killed as a crash would, then back: the next write reconnects on its own.
    ASSERT_EQ(server.script("kill"), 0);
    ASSERT_EQ(server.script("restart"), 0);
    room.ROOM = "Den";
    file.add();
    EXPECT_EQ(file.error(), 0) << file.error_text();

    // Down while a write is asked for: the question comes, and the write is
    // done once the server is back and the user says to try again.
    ASSERT_EQ(server.script("kill"), 0);
    int asked = 0;
    rt::set_reconnect_question([&](const std::string& why) {
      ++asked;
      EXPECT_NE(why.find("server"), std::string::npos) << why;
      return server.script("restart") == 0;
    });
    room.ROOM = "Hall";
    file.add();
    EXPECT_EQ(file.error(), 0) << file.error_text();
    EXPECT_GE(asked, 1);

    // Down for good and the user gives up: a failure that says so, no crash.
    ASSERT_EQ(server.script("kill"), 0);
    rt::set_reconnect_question([](const std::string&) { return false; });
    room.ROOM = "Loft";
    file.add();
    EXPECT_EQ(file.error(), ec::SERVER_LOST) << file.error_text();
    rt::set_reconnect_question({});
    ASSERT_EQ(server.script("restart"), 0);
    // Every acknowledged write is there.
    EXPECT_EQ(rows(server.conninfo(), "SELECT string_agg(\"ROOM\", ',' ORDER BY \"RECNO\") FROM set00001.\"ROOM\""),
              (std::vector<std::vector<std::string>>{{"Attic,Cellar,Den,Hall"}}));
  }
  rt::choose_server(before);
}

TEST(ServerCreation, CopiesMakingOneFileAtOnceAllOpenIt) {
  NEEDS_SERVER();
  TempDir dir;
  constexpr int COPIES = 6;
  std::vector<pid_t> pids;
  for (int c = 0; c < COPIES; ++c) {
    pid_t pid = fork();
    if (pid == 0) {
      Room room;
      RecordFile file(room_def(), &room, [] { return std::string("DATA\\SET00001"); });
      file.open_or_create();
      if (file.error() != 0) _exit(file.error());
      room.ROOM = "Room of copy " + std::to_string(c);
      file.add();
      _exit(file.error());
    }
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  EXPECT_EQ(rows(rt::chosen_server(), "SELECT count(*) FROM set00001.\"ROOM\""),
            (std::vector<std::vector<std::string>>{{std::to_string(COPIES)}}));
}

// A closed file's connection is kept for the next open, and a process
// forked meanwhile makes one of its own instead of speaking on it.
TEST(ServerReuse, AConnectionKeptForTheNextOpenStaysThisProcesssOwn) {
  NEEDS_SERVER();
  TempDir dir;
  auto add = [](const char* name) {
    Room room;
    RecordFile file(room_def(), &room, [] { return std::string("DATA\\SET00001"); });
    file.open_or_create();
    if (file.error()) return file.error();
    room.ROOM = name;
    file.add();
    return file.error();
  };
  auto sessions = [] {
    return rows(rt::chosen_server(),
                "SELECT count(*) FROM pg_stat_activity WHERE application_name = 'inv' AND datname = current_database()");
  };
  ASSERT_EQ(add("Attic"), 0);
  ASSERT_EQ(add("Cellar"), 0);
  EXPECT_EQ(sessions(), (std::vector<std::vector<std::string>>{{"1"}})) << "the second open took the first's connection";
  // Both at once: on one socket their statements and answers would mix.
  for (const char* name : {"Den", "Hall", "Loft", "Study"}) {
    pid_t pid = fork();
    if (pid == 0) _exit(add(name));
    EXPECT_EQ(add((std::string(name) + " again").c_str()), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  EXPECT_EQ(rows(rt::chosen_server(), "SELECT string_agg(\"ROOM\", ',' ORDER BY \"ROOM\") FROM set00001.\"ROOM\""),
            (std::vector<std::vector<std::string>>{{"Attic,Cellar,Den,Den again,Hall,Hall again,Loft,Loft again,"
                                                     "Study,Study again"}}));
}

}  // namespace
}  // namespace inv::test
