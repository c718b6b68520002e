# The data subcommands: backup against SQLite's online backup and hashing,
# export and check memory at a large file against a small one.
inv_bench(data_tools_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/data_tools_bench.cpp LIBS inv_shell)
