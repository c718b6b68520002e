# The browse table over a large item file against a small one, key by key.
inv_bench(browse_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/browse_bench.cpp)
