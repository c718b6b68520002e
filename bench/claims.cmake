# Add items and Remove tagged against raw SQLite, and the claim and line
# tables at full size against small ones.
inv_bench(claims_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/claims_bench.cpp LIBS inv_insurance SQLite::SQLite3)
