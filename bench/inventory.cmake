# The item tables, Value by Type and the write rules of locations, businesses
# and policies at full size, against small tables and raw SQLite.
inv_bench(inventory_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/inventory_bench.cpp
          LIBS inv_inventory inv_insurance SQLite::SQLite3)
