// The log of committed writes and its check find a record that holds other
// than its last committed write, or that came back after it was deleted.
#include <gtest/gtest.h>

#include "checks/write_history.h"
#include "data/current_set.h"
#include "data/records/room.h"
#include "support/harness.h"
#include "support/tmux.h"

namespace inv::test {
namespace {

void behind_its_back(const std::string& sql) { EXPECT_EQ(run_sql("DATA/SET00001.db", sql), ""); }

TEST(WriteHistory, ARecordThatIsNotAsItsLastWriteLeftItIsFound) {
  TempDir dir;
  const std::filesystem::path log = dir.path() / "writes.log";
  data::make_current(1);
  rt::RecordFile& rooms = data::file::ROOM;
  {
    WriteLog writes(log);
    rooms.open_or_create();
    for (const char* name : {"Attic", "Cellar"}) {
      rooms.clear();
      data::ROO.ROOM = name;
      rooms.add();
    }
    rooms.get(int32_t{1});
    data::ROO.ROOM = "Loft";
    rooms.put();
    rooms.get(int32_t{2});
    rooms.del();
    // A rule that rolls back is no committed write.
    rt::Transaction t;
    rooms.get(int32_t{1});
    data::ROO.ROOM = "Garret";
    rooms.put();
  }
  rooms.close();
  long checked = 0;
  EXPECT_EQ(lost_writes(dir.path(), {log}, &checked), std::vector<std::string>{});
  EXPECT_EQ(checked, 2);
  // Another program overwrites the first and brings the second back.
  behind_its_back("UPDATE \"ROOM\" SET \"ROOM\" = 'Shed' WHERE \"RECNO\" = 1");
  // Its key column a byte long: no other record's key.
  behind_its_back("INSERT INTO \"ROOM\" SELECT 2, 2, 'Cellar', substr(\"K_ROOM\", 1, 1) FROM \"ROOM\" WHERE \"RECNO\" = 1");
  std::vector<std::string> lost = lost_writes(dir.path(), {log});
  ASSERT_EQ(lost.size(), 2u);
  EXPECT_NE(lost[0].find("ROOM record 1: written last as Loft"), std::string::npos) << lost[0];
  EXPECT_NE(lost[0].find("but it holds Shed"), std::string::npos) << lost[0];
  EXPECT_NE(lost[1].find("ROOM record 2: deleted last, but it is there"), std::string::npos) << lost[1];
}

}  // namespace
}  // namespace inv::test
