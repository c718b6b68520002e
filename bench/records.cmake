# The record-file service against raw SQLite doing the same work.
inv_bench(records_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/records_bench.cpp)
