# Keys of the items table end to end: the program in tmux on a large
# inventory against a small one.
inv_bench(e2e_keys_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/e2e_keys_bench.cpp)
target_compile_definitions(e2e_keys_bench PRIVATE INV_BINARY="$<TARGET_FILE:inv>")
add_dependencies(e2e_keys_bench inv)
