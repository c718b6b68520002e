# The inventory on a PostgreSQL server against the same in SQLite: the items
# table's keys, and the start-up in tmux.
inv_bench(server_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/server_bench.cpp LIBS inv_inventory)
target_compile_definitions(server_bench PRIVATE INV_BINARY="$<TARGET_FILE:inv>")
add_dependencies(server_bench inv)
