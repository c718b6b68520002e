# The reports along their routes against raw SQLite doing the same work, and the routes' memory.
inv_bench(reports_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/reports_bench.cpp LIBS inv_reports SQLite::SQLite3)
