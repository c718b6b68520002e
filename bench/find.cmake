# Find at full size: each keystroke's first page against the raw FTS5 query,
# and the index's size against the text it covers.
inv_bench(find_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/find_bench.cpp LIBS inv_find)
