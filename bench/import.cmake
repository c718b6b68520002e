# The CSV reader against a plain split of the same file into lines and fields.
inv_bench(import_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/import_bench.cpp LIBS inv_import_text)
