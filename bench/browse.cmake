inv_bench(browse_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/browse_bench.cpp LIBS inv_inventory)
